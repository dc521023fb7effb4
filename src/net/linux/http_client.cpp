// The POST through libcurl: TLS, proxies (http_proxy, https_proxy) and the
// answers a server gives before it has read the whole request come with it.

#include "net/http_client.h"

#include <algorithm>
#include <mutex>

#include <curl/curl.h>

namespace vestrix::net {

namespace {

std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
  std::string& body = *static_cast<std::string*>(user);
  const std::size_t n = size * count;
  if (body.size() < HttpClient::kMaxBody) body.append(data, std::min(n, HttpClient::kMaxBody - body.size()));
  return n;
}

class CurlClient : public HttpClient {
 public:
  CurlClient() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
  }
  ~CurlClient() override {
    if (curl_ != nullptr) curl_easy_cleanup(curl_);
  }

  HttpAnswer post(const HttpPost& request) override {
    HttpAnswer answer;
    if (curl_ == nullptr) {
      answer.error = "the HTTP library did not start";
      return answer;
    }
    curl_easy_reset(curl_);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    // The server may answer before the body is sent: a refusal is read
    // whole rather than lost to the reset of a body it never wanted.
    headers = curl_slist_append(headers, "Expect: 100-continue");
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(request.timeoutMs, 1)));
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);  // other threads' signals are theirs
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Keep);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, "vestrix-cli");
    const CURLcode done = curl_easy_perform(curl_);
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    // A status read before the connection failed is still the server's answer.
    if (status >= 200 || (done == CURLE_OK && status >= 100)) {
      answer.answered = true;
      answer.status = static_cast<int>(status);
      return answer;
    }
    answer.error = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(done));
    return answer;
  }

 private:
  CURL* curl_ = nullptr;
};

}  // namespace

std::unique_ptr<HttpClient> SystemHttpClient() { return std::make_unique<CurlClient>(); }

}  // namespace vestrix::net
