/*
 * Points pass from push(), on the caller's thread, to a worker thread through a deque guarded by
 * one mutex and a condition variable. work() sleeps until a batch is full, the interval has passed
 * or finish() was called, then builds a request body from the oldest points and releases the lock
 * while send() posts it. send() decides from the answer: a 2xx removes the points sent, a 4xx ends
 * all writing, anything else marks the database away and doubles the wait before the next try.
 * finish() sets a deadline, wakes the worker and joins it; every note is issued with the mutex
 * released.
 */
#include "cli/influx_sink.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

namespace vestrix::cli {

namespace {

using Clock = std::chrono::steady_clock;

std::string Brief(std::string text) {
  // Only the first line is kept, cut to 300 characters plus "...": a 500-character line becomes
  // 303.
  text = text.substr(0, text.find('\n'));
  if (text.size() > 300) text = text.substr(0, 300) + "...";
  return text;
}

}  // namespace

std::string InfluxSink::RefusalText(int status, const std::string& body) {
  // A body that is not a JSON object gives an empty object here, so the raw body is used.
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
  std::string said = o.value(QLatin1String("error")).toString().toStdString();
  if (said.empty()) said = o.value(QLatin1String("message")).toString().toStdString();
  if (said.empty()) said = body;
  return "HTTP " + std::to_string(status) + ": " + Brief(said);
}

std::optional<net::HttpUrl> InfluxSink::WriteUrl(const std::string& text, std::string* error) {
  std::optional<net::HttpUrl> url = net::ParseHttpUrl(text, error);
  if (!url) return std::nullopt;
  // "/write?db=x" splits into path "/write" and query "db=x"; without a '?' the query is empty.
  std::string path = url->target.substr(0, url->target.find('?'));
  std::string query = url->target.size() > path.size() ? url->target.substr(path.size() + 1) : std::string();
  if (path == "/" || path.empty()) path = "/write";
  // The leading '&' makes a key match only at the start of a parameter: "&xdb=1" does not count as
  // db=.
  const auto has = [&](const char* key) { return ("&" + query).find(std::string("&") + key) != std::string::npos; };
  if (path == "/api/v2/write") {
    if (!has("org=") || !has("bucket=")) {
      *error = "the 2.x address names no organisation or bucket (add ?org=NAME&bucket=NAME)";
      return std::nullopt;
    }
  } else if (!has("db=")) {
    *error = "the address names no database (add ?db=NAME; for 2.x /api/v2/write?org=NAME&bucket=NAME)";
    return std::nullopt;
  }
  // No precision: "&precision=ns" is appended (db= or org=/bucket= are already there, so the query
  // is never empty); any other precision is an error.
  if (("&" + query).find("&precision=") == std::string::npos)
    query += "&precision=ns";
  else if (("&" + query).find("&precision=ns") == std::string::npos) {
    *error = "the points' times are in nanoseconds: leave precision out or give precision=ns";
    return std::nullopt;
  }
  url->target = path + "?" + query;
  return url;
}

InfluxSink::InfluxSink(InfluxOptions options, net::HttpClient& client, std::function<void(const std::string&)> note)
    : options_(std::move(options)), client_(client), note_(std::move(note)), thread_([this] { work(); }) {}

// A zero timeout: the worker stops at its next look without sending more; a request already in
// flight is waited for by the join, and what is still kept is lost.
InfluxSink::~InfluxSink() { finish(0); }

bool InfluxSink::push(std::string line) {
  std::unique_lock lock(mutex_);
  if (refused_ || finishing_) return false;
  // When full, the new point is dropped, never an older one. The note is given once, until a
  // successful write resets droppingSaid_, and with the lock released so the callback never runs
  // under the mutex.
  if (points_.size() >= options_.buffer) {
    ++dropped_;
    if (!droppingSaid_) {
      droppingSaid_ = true;
      lock.unlock();
      note_("influx: the buffer of " + std::to_string(options_.buffer) +
            " points is full: new points are dropped (and counted) until the database takes some");
    }
    return false;
  }
  points_.push_back(std::move(line));
  // The worker is woken only when the queue stops being empty or a batch is full; otherwise it
  // sleeps until its interval.
  if (points_.size() == 1 || points_.size() >= options_.batch) wake_.notify_one();
  return true;
}

bool InfluxSink::finish(int timeoutMs) {
  {
    std::lock_guard lock(mutex_);
    // Only the first call sets the deadline: the destructor's finish(0) after an explicit finish
    // neither shortens nor extends it, and finds the thread already joined.
    if (!finishing_) {
      finishing_ = true;
      finishBy_ = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    }
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  // True only when nothing is left and the database did not refuse.
  return points_.empty() && !refused_;
}

std::uint64_t InfluxSink::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::uint64_t InfluxSink::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::size_t InfluxSink::waiting() const {
  std::lock_guard lock(mutex_);
  return points_.size();
}

std::optional<std::string> InfluxSink::refused() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

void InfluxSink::work() {
  std::unique_lock lock(mutex_);
  Clock::time_point lastSent = Clock::now();
  for (;;) {
    if (refused_ || (finishing_ && (points_.empty() || Clock::now() >= finishBy_))) return;
    if (points_.empty()) {
      wake_.wait(lock, [&] { return !points_.empty() || finishing_; });
      continue;
    }
    // The next request: a batch full, the interval passed, or the end;
    // after a failure not before its wait is over.
    const Clock::time_point due = lastSent + std::chrono::milliseconds(away_ ? retryMs_ : options_.intervalMs);
    // While the database is away neither a full batch nor finishing sends early: the retry wait is
    // kept.
    const bool now = !away_ && (points_.size() >= options_.batch || finishing_);
    if (!now && Clock::now() < due) {
      // When finishing, the sleep never goes past the deadline.
      const Clock::time_point until = finishing_ ? std::min(due, finishBy_) : due;
      wake_.wait_until(lock, until, [&] { return !away_ && (finishing_ || points_.size() >= options_.batch); });
      continue;
    }
    // At most one batch, the oldest first; the points stay in the deque until a 2xx removes them.
    const std::size_t count = std::min(points_.size(), options_.batch);
    std::string body;
    for (std::size_t i = 0; i < count; ++i) body += points_[i] + '\n';
    // The interval is counted from when a request starts, not from its answer.
    lastSent = Clock::now();
    // At the end a request never outlasts the time left for it.
    int limitMs = options_.requestTimeoutMs;
    if (finishing_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(finishBy_ - lastSent).count();
      // With 3000 ms left and a 10000 ms limit the request gets 3000 ms; a deadline already passed
      // gives 1 ms, never zero or less.
      limitMs = static_cast<int>(std::clamp<long long>(left, 1, limitMs));
    }
    lock.unlock();
    send(count, std::move(body), limitMs);
    lock.lock();
  }
}

void InfluxSink::send(std::size_t count, std::string body, int limitMs) {
  const std::string where = options_.url.host + ":" + std::to_string(options_.url.port);
  const net::HttpAnswer answer =
      client_.post({options_.url.text(), std::move(body), "text/plain; charset=utf-8", options_.headers, limitMs});
  const std::optional<net::HttpAnswer> response = answer.answered ? std::optional(answer) : std::nullopt;
  std::string said;
  {
    std::lock_guard lock(mutex_);
    if (response && response->status >= 200 && response->status < 300) {
      // push() only appends at the back, so the front count points are exactly those sent.
      points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(count));
      written_ += count;
      droppingSaid_ = false;
      if (away_)
        said = "influx: the database at " + where + " is back: writing the " + std::to_string(points_.size() + count) +
               " points kept";
      away_ = false;
      retryMs_ = 0;
    } else if (response && response->status >= 400 && response->status < 500) {
      // A wrong database, a wrong token: no retry makes it right.
      refused_ = RefusalText(response->status, response->body);
      said = "influx: the database at " + where + " refused the data: " + *refused_;
    } else {
      const std::string why = response ? RefusalText(response->status, response->body) : answer.error;
      // 250 ms after the first failure, then 500, 1000, 2000 and 4000, where it stays.
      retryMs_ = away_ ? std::min(retryMs_ * 2, options_.longestRetryMs) : options_.firstRetryMs;
      if (!away_)
        said = "influx: the database at " + where + " is away (" + why + "): " + std::to_string(points_.size()) +
               " points kept, tried again until it is back";
      away_ = true;
    }
  }
  if (!said.empty()) note_(said);
}

}  // namespace vestrix::cli
