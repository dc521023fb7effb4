// The database writer against a stand-in for the network: batches in
// order, a database away and back losing nothing, a full buffer dropping
// exactly what does not fit, and a refusal.

#include "cli/influx_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vestrix::cli {
namespace {

// Answers each request as the test says: written (204), away (no
// connection), or refused.
class FakeDatabase : public net::HttpClient {
 public:
  net::HttpAnswer post(const net::HttpPost& request) override {
    std::lock_guard lock(mutex);
    ++requests;
    limits.push_back(request.timeoutMs);
    if (refuse) return {true, 404, "{\"error\":\"database not found\"}\n", ""};
    if (!up) return {false, 0, "", "Failed to connect to db port 8086: Connection refused"};
    const std::string& body = request.body;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < body.size();) {
      const std::size_t end = body.find('\n', at);
      lines.push_back(body.substr(at, end - at));
      at = end + 1;
    }
    batches.push_back(lines.size());
    points.insert(points.end(), lines.begin(), lines.end());
    return {true, 204, "", ""};
  }

  std::mutex mutex;
  std::atomic<bool> up{true};
  std::atomic<bool> refuse{false};
  int requests = 0;
  std::vector<int> limits;  // each request's time limit
  std::vector<std::size_t> batches;
  std::vector<std::string> points;
};

class InfluxSinkTest : public ::testing::Test {
 protected:
  InfluxOptions options(std::size_t batch, std::size_t buffer) {
    InfluxOptions o;
    o.url = {false, "db", 8086, "/write?db=lab&precision=ns", "", ""};
    o.batch = batch;
    o.buffer = buffer;
    o.intervalMs = 1;
    o.firstRetryMs = 1;
    o.longestRetryMs = 4;
    return o;
  }
  std::vector<std::string> said() {
    std::lock_guard lock(notesMutex);
    return notes;
  }
  std::function<void(const std::string&)> note() {
    return [this](const std::string& line) {
      std::lock_guard lock(notesMutex);
      notes.push_back(line);
    };
  }
  static std::string Point(int k) { return "vestrix,device=d tens=" + std::to_string(k) + " " + std::to_string(k); }

  FakeDatabase database;
  std::mutex notesMutex;
  std::vector<std::string> notes;
};

TEST_F(InfluxSinkTest, WritesEveryPointInOrderInBatches) {
  InfluxSink sink(options(10, 1000), database, note());
  for (int k = 0; k < 95; ++k) EXPECT_TRUE(sink.push(Point(k)));
  EXPECT_TRUE(sink.finish(10000));
  ASSERT_EQ(database.points.size(), 95u);
  for (int k = 0; k < 95; ++k) EXPECT_EQ(database.points[k], Point(k));
  for (const std::size_t batch : database.batches) EXPECT_LE(batch, 10u);
  EXPECT_EQ(sink.written(), 95u);
  EXPECT_EQ(sink.dropped(), 0u);
  EXPECT_TRUE(said().empty());
}

// Away, then back: every point kept is written once, in order; the outage
// said once, and its end.
TEST_F(InfluxSinkTest, ADatabaseAwayAndBackLosesNothing) {
  InfluxSink sink(options(10, 1000), database, note());
  database.up = false;
  for (int k = 0; k < 50; ++k) sink.push(Point(k));
  // The writer has found it away before it comes back.
  while (said().empty()) std::this_thread::yield();
  for (int k = 50; k < 100; ++k) sink.push(Point(k));
  database.up = true;
  EXPECT_TRUE(sink.finish(10000));
  ASSERT_EQ(database.points.size(), 100u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(database.points[k], Point(k));
  const std::vector<std::string> lines = said();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("is away (Failed to connect to db port 8086: Connection refused)"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("is back"), std::string::npos) << lines[1];
}

// A buffer of 20 while the database is away: the 21st point on is dropped
// and counted; the 20 kept are written once it is back.
TEST_F(InfluxSinkTest, AFullBufferDropsAndCountsWhatDoesNotFit) {
  InfluxSink sink(options(5, 20), database, note());
  database.up = false;
  int accepted = 0;
  for (int k = 0; k < 35; ++k) accepted += sink.push(Point(k)) ? 1 : 0;
  EXPECT_EQ(accepted, 20);
  EXPECT_EQ(sink.dropped(), 15u);
  database.up = true;
  EXPECT_TRUE(sink.finish(10000));
  ASSERT_EQ(database.points.size(), 20u);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(database.points[k], Point(k));
  EXPECT_EQ(sink.written(), 20u);
  bool fullSaid = false;
  for (const std::string& line : said())
    fullSaid = fullSaid || line.find("buffer of 20 points is full") != std::string::npos;
  EXPECT_TRUE(fullSaid);
}

// Still away at the end: finish gives up once its time is over, the points
// kept counted as not written.
TEST_F(InfluxSinkTest, StillAwayAtTheEndLeavesThePointsUnwritten) {
  InfluxSink sink(options(5, 100), database, note());
  database.up = false;
  for (int k = 0; k < 12; ++k) sink.push(Point(k));
  EXPECT_FALSE(sink.finish(50));
  EXPECT_EQ(sink.waiting(), 12u);
  EXPECT_EQ(sink.written(), 0u);
}

// At the end no request may take longer than the time left: a database
// that answers nothing cannot hold the program past it.
TEST_F(InfluxSinkTest, AtTheEndEachRequestIsBoundByTheTimeLeft) {
  InfluxOptions o = options(100, 1000);
  o.intervalMs = 600000;  // nothing goes before the end
  InfluxSink sink(o, database, note());
  database.up = false;
  for (int k = 0; k < 12; ++k) sink.push(Point(k));
  EXPECT_FALSE(sink.finish(50));
  std::lock_guard lock(database.mutex);
  ASSERT_FALSE(database.limits.empty());
  for (const int limit : database.limits) {
    EXPECT_GE(limit, 1);
    EXPECT_LE(limit, 50);
  }
}

TEST_F(InfluxSinkTest, ARefusalEndsTheWritingAndIsSaid) {
  InfluxSink sink(options(5, 100), database, note());
  database.refuse = true;
  sink.push(Point(0));
  while (!sink.refused()) std::this_thread::yield();
  EXPECT_EQ(*sink.refused(), "HTTP 404: database not found");
  EXPECT_FALSE(sink.push(Point(1)));
  EXPECT_FALSE(sink.finish(1000));
  EXPECT_EQ(database.requests, 1);
}

struct WriteUrlCase {
  const char* name;
  const char* given;
  const char* target;  // empty: refused
};

class WriteUrl : public ::testing::TestWithParam<WriteUrlCase> {};

TEST_P(WriteUrl, AddsWhatTheEndpointNeeds) {
  std::string error;
  const std::optional<net::HttpUrl> url = InfluxSink::WriteUrl(GetParam().given, &error);
  if (std::string(GetParam().target).empty()) {
    EXPECT_FALSE(url);
    EXPECT_FALSE(error.empty());
  } else {
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->target, GetParam().target);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteUrl,
    ::testing::Values(WriteUrlCase{"base", "http://h:8086/?db=lab", "/write?db=lab&precision=ns"},
                      WriteUrlCase{"write", "http://h:8086/write?db=lab&rp=week", "/write?db=lab&rp=week&precision=ns"},
                      WriteUrlCase{"with_ns", "http://h/write?precision=ns&db=lab", "/write?precision=ns&db=lab"},
                      WriteUrlCase{"other_precision", "http://h/write?db=lab&precision=ms", ""},
                      WriteUrlCase{"no_database", "http://h:8086/write", ""},
                      WriteUrlCase{"two_x", "https://h/api/v2/write?org=lab&bucket=b",
                                   "/api/v2/write?org=lab&bucket=b&precision=ns"},
                      WriteUrlCase{"two_x_no_bucket", "https://h/api/v2/write?org=lab", ""}),
    [](const ::testing::TestParamInfo<WriteUrlCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrix::cli
