#pragma once

#include "net/http_client.h"
#include "net/http_message.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vestrix::cli {

// How points go to an InfluxDB write endpoint: the 1.x API (/write?db=) or
// the 2.x one (/api/v2/write?org=&bucket=), over http or https.
struct InfluxOptions {
  net::HttpUrl url;                  // the write endpoint, its query with precision=ns; no user part
  std::vector<std::string> headers;  // the authorisation ("Authorization: Token ..." or Basic)
  std::size_t batch = 1000;          // points a request at most
  int intervalMs = 1000;             // a request at least this often while points wait
  std::size_t buffer = 100000;       // points kept while the database is away; beyond: dropped, counted
  int requestTimeoutMs = 10000;      // one request, connection to answer
  int firstRetryMs = 250;            // the wait after a failed request, doubled each time
  int longestRetryMs = 4000;         // up to this
};

// Points written to the database in batches by a thread of its own, so that
// the measurements' pace never waits for the network. While the database
// is away, the points are kept and the request tried again with a growing
// wait (said once when it goes, once when it is back); nothing is lost until
// the buffer is full, then what does not fit is dropped and counted. An
// answer that refuses the data (4xx) ends the writing, said.
class InfluxSink {
 public:
  // note: a line for standard error, from the writing thread.
  InfluxSink(InfluxOptions options, net::HttpClient& client, std::function<void(const std::string&)> note);
  ~InfluxSink();

  InfluxSink(const InfluxSink&) = delete;
  InfluxSink& operator=(const InfluxSink&) = delete;

  // A point (one line of the line protocol, without its line break); false
  // when the buffer is full and it was dropped.
  bool push(std::string line);

  // Writes what is still kept, trying for at most this long; true when
  // everything kept was written. The thread has ended after it.
  bool finish(int timeoutMs);

  std::uint64_t written() const;
  std::uint64_t dropped() const;
  std::size_t waiting() const;
  // The database's answer when it refused the data: "HTTP 400: ..." .
  std::optional<std::string> refused() const;

  // The write endpoint for a base or write URL: /write added when there is
  // no path (1.x: db= in the query), /api/v2/write taken as it is (org= and
  // bucket= in the query), precision=ns added when the query has no
  // precision. Nothing, with the reason, when the URL is not one to write to.
  static std::optional<net::HttpUrl> WriteUrl(const std::string& text, std::string* error);
  // What a refusal says: the database's own message ({"error":"..."}, or
  // {"message":"..."} from 2.x), else the first line of the body, short.
  static std::string RefusalText(int status, const std::string& body);

 private:
  void work();
  // One request of the oldest points; under no lock.
  void send(std::size_t count, std::string body, int limitMs);

  const InfluxOptions options_;
  net::HttpClient& client_;
  const std::function<void(const std::string&)> note_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> points_;  // the oldest first; a batch in flight stays until written
  std::uint64_t written_ = 0;
  std::uint64_t dropped_ = 0;
  bool droppingSaid_ = false;
  std::optional<std::string> refused_;
  bool finishing_ = false;
  std::chrono::steady_clock::time_point finishBy_;
  // The database away: since when it is said, and the wait before the next try.
  bool away_ = false;
  int retryMs_ = 0;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace vestrix::cli
