// watch --influx as a script runs it, against a stand-in database: every
// point written and said, a refusal ending with 7, and the options checked
// before anything is sent.

#include "cli/exit_code.h"
#include "console_fixture.h"

#include <fstream>
#include <mutex>

namespace vestrix::cli {
namespace {

// The database's side: what it answers, and the requests it took.
struct Database {
  std::mutex mutex;
  int status = 204;
  std::string body;
  std::vector<net::HttpPost> requests;
};

class Forwarding : public net::HttpClient {
 public:
  explicit Forwarding(std::shared_ptr<Database> database) : database_(std::move(database)) {}
  net::HttpAnswer post(const net::HttpPost& request) override {
    std::lock_guard lock(database_->mutex);
    database_->requests.push_back(request);
    return {true, database_->status, database_->body, ""};
  }

 private:
  std::shared_ptr<Database> database_;
};

class InfluxWatch : public ConsoleFixture {
 protected:
  InfluxWatch() {
    httpClient = [this] { return std::make_unique<Forwarding>(database); };
    makeScripted();
  }
  // The headers of the requests sent (the same for each).
  std::vector<std::string> headers() {
    EXPECT_FALSE(database->requests.empty());
    return database->requests.empty() ? std::vector<std::string>{} : database->requests.front().headers;
  }
  std::shared_ptr<Database> database = std::make_shared<Database>();
};

TEST_F(InfluxWatch, EveryPointGoesToTheDatabaseInBatches) {
  const ConsoleRun r = run({"watch", "--influx", "http://db.lab:8086/write?db=lab", "--count", "30", "--batch", "7"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vestrix-cli: influx: 30 points written\n");
  std::vector<std::string> points;
  for (const net::HttpPost& request : database->requests) {
    EXPECT_EQ(request.url, "http://db.lab:8086/write?db=lab&precision=ns");
    EXPECT_EQ(request.contentType, "text/plain; charset=utf-8");
    EXPECT_TRUE(request.headers.empty());  // no credentials given
    const std::vector<std::string> lines = Lines(request.body);
    EXPECT_LE(lines.size(), 7u);
    points.insert(points.end(), lines.begin(), lines.end());
  }
  ASSERT_EQ(points.size(), 30u);
  // The same points as the line protocol on standard output.
  unixMs = 1796900000000;
  makeScripted();
  const ConsoleRun printed = run({"watch", "--format", "influx", "--count", "30"});
  EXPECT_EQ(points, Lines(printed.out));
}

// A wrong database or wrong credentials: no retry makes them right. The
// feed ends with 7 and the database's own message, 1.x or 2.x.
TEST_F(InfluxWatch, ARefusalEndsWith7WithTheDatabasesMessage) {
  database->status = 404;
  database->body = "{\"error\":\"database not found: \\\"lab\\\"\"}";
  ConsoleRun r = run({"watch", "--influx", "http://h:8086/write?db=lab", "--batch", "1"});
  EXPECT_EQ(r.code, kRefused);
  EXPECT_NE(r.err.find("vestrix-cli: the database refused the data: HTTP 404: database not found: \"lab\""),
            std::string::npos)
      << r.err;
  database->status = 401;
  database->body = "{\"code\":\"unauthorized\",\"message\":\"unauthorized access\"}";
  makeScripted();
  r = run({"watch", "--influx", "https://cloud.lab/api/v2/write?org=lab&bucket=b", "--batch", "1"});
  EXPECT_EQ(r.code, kRefused);
  EXPECT_NE(r.err.find("the database refused the data: HTTP 401: unauthorized access"), std::string::npos) << r.err;
}

// The 2.x API over TLS, with a token from the environment: the address as
// given, precision added, the token in its header and never on the line.
TEST_F(InfluxWatch, TheTwoXApiWithATokenFromTheEnvironment) {
  variables["INFLUX_TOKEN"] = "s3cret==";
  const ConsoleRun r = run({"watch", "--influx", "https://cloud.lab:8443/api/v2/write?org=lab&bucket=forces", "--count",
                            "3", "--batch", "3"});
  EXPECT_EQ(r.code, kDone) << r.err;
  ASSERT_EQ(database->requests.size(), 1u);
  EXPECT_EQ(database->requests[0].url, "https://cloud.lab:8443/api/v2/write?org=lab&bucket=forces&precision=ns");
  EXPECT_EQ(headers(), std::vector<std::string>{"Authorization: Token s3cret=="});
}

// A user of 1.x: from a file (kept off the command line), from the
// environment, or from the address itself, which then leaves the address.
TEST_F(InfluxWatch, ACredentialsFileTheEnvironmentOrTheAddress) {
  std::ofstream(path("auth")) << "lab:pass word\n";
  ConsoleRun r = run({"watch", "--influx", "http://h/write?db=lab", "--influx-auth", path("auth"), "--count", "1"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(headers(), std::vector<std::string>{"Authorization: Basic bGFiOnBhc3Mgd29yZA=="});
  std::ofstream(path("token")) << "token t0k\n";
  database->requests.clear();
  makeScripted();
  r = run({"watch", "--influx", "http://h/write?db=lab", "--influx-auth", path("token"), "--count", "1"});
  EXPECT_EQ(headers(), std::vector<std::string>{"Authorization: Token t0k"});
  database->requests.clear();
  variables["INFLUX_USERNAME"] = "lab";
  variables["INFLUX_PASSWORD"] = "pw";
  makeScripted();
  r = run({"watch", "--influx", "http://h/write?db=lab", "--count", "1"});
  EXPECT_EQ(headers(), std::vector<std::string>{"Authorization: Basic bGFiOnB3"});
  database->requests.clear();
  makeScripted();
  r = run({"watch", "--influx", "http://me:pw@h:8086/write?db=lab", "--count", "1"});
  EXPECT_EQ(headers(), std::vector<std::string>{"Authorization: Basic bWU6cHc="});
  EXPECT_EQ(database->requests.front().url, "http://h:8086/write?db=lab&precision=ns");
  std::ofstream(path("wrong")) << "just a word\n";
  r = run({"watch", "--influx", "http://h/write?db=lab", "--influx-auth", path("wrong")});
  EXPECT_EQ(r.code, kUsage);
}

TEST_F(InfluxWatch, OptionsAreCheckedFirst) {
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"watch", "--influx", "ftp://h/write?db=lab"},
        std::vector<std::string>{"watch", "--influx", "http://h/write"},
        std::vector<std::string>{"watch", "--influx", "https://h/api/v2/write?org=lab"},
        std::vector<std::string>{"watch", "--influx-auth", "auth"},
        std::vector<std::string>{"watch", "--influx", "http://h/write?db=lab", "--format", "json"},
        std::vector<std::string>{"watch", "--influx", "http://h/write?db=lab", "--batch", "0"},
        std::vector<std::string>{"watch", "--buffer", "10"}}) {
    const ConsoleRun r = run(wrong);
    EXPECT_EQ(r.code, kUsage) << wrong.back() << r.err;
  }
  EXPECT_EQ(platformsMade, 0);
  EXPECT_TRUE(database->requests.empty());
}

}  // namespace
}  // namespace vestrix::cli
