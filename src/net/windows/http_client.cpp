// The POST through WinHTTP, which Windows carries: TLS with the system's
// certificates and the system's proxy settings come with it.

#include "net/http_client.h"

#include <algorithm>

#include <windows.h>
#include <winhttp.h>

namespace vestrix::net {

namespace {

// Sends a POST through WinHTTP. Wide turns UTF-8 into UTF-16, giving an empty string for empty
// input without calling the converter. WinHttpCrackUrl splits the address, and a session, a
// connection and a request handle are then opened in that order, each closed by Handle when post
// returns. The body goes out in one call; then the status is read as a number and the body is read
// up to kMaxBody. Each failure becomes an error from SystemError, using the system's text for the
// code, or the bare number when there is none.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string SystemError(const char* what, DWORD code) {
  // FROM_HMODULE with winhttp.dll lets WinHTTP's own codes find their text as well as the
  // system's; FormatMessageW allocates that text, which LocalFree releases below.
  wchar_t* text = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   ::GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said = std::string(what) + ": error " + std::to_string(code);
  if (text != nullptr) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the count includes the terminating null, so one character less is kept.
    std::string narrow(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    // Trailing line breaks and spaces are trimmed so the error stays on one line.
    while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r' || narrow.back() == ' ')) {
      narrow.pop_back();
    }
    if (!narrow.empty()) said = std::string(what) + ": " + narrow;
    ::LocalFree(text);
  }
  return said;
}

// A WinHTTP handle, closed with its scope.
struct Handle {
  HINTERNET h = nullptr;
  Handle(HINTERNET handle) : h(handle) {}
  ~Handle() {
    if (h != nullptr) ::WinHttpCloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

class WinHttpClient : public HttpClient {
 public:
  HttpAnswer post(const HttpPost& request) override {
    HttpAnswer answer;
    const std::wstring url = Wide(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 ask WinHttpCrackUrl to point into url rather than copy, so host and target are
    // copied out below while url is still alive.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
      answer.error = SystemError("the address", ::GetLastError());
      return answer;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                                std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // Handles are destroyed in reverse order of declaration, so the request closes before its
    // connection and the connection before the session.
    const Handle session(::WinHttpOpen(L"vestrix-cli", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.h == nullptr) {
      answer.error = SystemError("WinHTTP", ::GetLastError());
      return answer;
    }
    // The same limit, at least 1 ms, goes to each of WinHTTP's resolve, connect, send and receive
    // timeouts.
    const int limit = std::max(request.timeoutMs, 1);
    ::WinHttpSetTimeouts(session.h, limit, limit, limit, limit);
    const Handle connection(::WinHttpConnect(session.h, host.c_str(), parts.nPort, 0));
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    // A failed connect leaves call null as well, so one check reports either failure with its
    // GetLastError code.
    const Handle call(connection.h == nullptr
                          ? nullptr
                          : ::WinHttpOpenRequest(connection.h, L"POST", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                 WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
    if (call.h == nullptr) {
      answer.error = SystemError("connect", ::GetLastError());
      return answer;
    }
    std::wstring headers = L"Content-Type: " + Wide(request.contentType) + L"\r\n";
    for (const std::string& h : request.headers) headers += Wide(h) + L"\r\n";
    // The body's size is given both as the data sent now and as the total length, so nothing is
    // written afterwards.
    const BOOL sent = ::WinHttpSendRequest(
        call.h, headers.c_str(), static_cast<DWORD>(headers.size()), const_cast<char*>(request.body.data()),
        static_cast<DWORD>(request.body.size()), static_cast<DWORD>(request.body.size()), 0);
    // A server that answered before it read the body: its answer is read
    // all the same where WinHTTP kept it.
    const DWORD sendError = sent ? 0 : ::GetLastError();
    // When both calls fail, the send's error is reported, saved before WinHttpReceiveResponse
    // could replace the last error.
    if (!::WinHttpReceiveResponse(call.h, nullptr)) {
      answer.error = sent ? SystemError("no answer", ::GetLastError()) : SystemError("send", sendError);
      return answer;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!::WinHttpQueryHeaders(call.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
      answer.error = SystemError("the answer", ::GetLastError());
      return answer;
    }
    answer.answered = true;
    answer.status = static_cast<int>(status);
    char buffer[4096];
    // Reads until a read fails or returns 0 bytes; bytes past kMaxBody are read and dropped, so
    // the body never exceeds it.
    for (DWORD got = 0; ::WinHttpReadData(call.h, buffer, sizeof buffer, &got) && got > 0;) {
      if (answer.body.size() < kMaxBody) {
        answer.body.append(buffer, std::min<std::size_t>(got, kMaxBody - answer.body.size()));
      }
    }
    return answer;
  }
};

}  // namespace

std::unique_ptr<HttpClient> SystemHttpClient() { return std::make_unique<WinHttpClient>(); }

}  // namespace vestrix::net
