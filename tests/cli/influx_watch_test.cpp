// watch --influx as a script runs it, against a stand-in database: every
// point written and said, a refusal ending with 7, and the options checked
// before anything is sent.

#include "cli/exit_code.h"
#include "console_fixture.h"

#include <mutex>

namespace vestrix::cli {
namespace {

// The database's side: what it answers, and the points it took.
struct Database {
  std::mutex mutex;
  std::string answer = "HTTP/1.1 204 No Content\r\n\r\n";
  std::vector<std::string> requests;
};

class Forwarding : public net::TcpExchange {
 public:
  explicit Forwarding(std::shared_ptr<Database> database) : database_(std::move(database)) {}
  net::ExchangeResult exchange(const std::string&, int, const std::string& request, int) override {
    std::lock_guard lock(database_->mutex);
    database_->requests.push_back(request);
    return {true, database_->answer, ""};
  }

 private:
  std::shared_ptr<Database> database_;
};

class InfluxWatch : public ConsoleFixture {
 protected:
  InfluxWatch() {
    tcpExchange = [this] { return std::make_unique<Forwarding>(database); };
    makeScripted();
  }
  std::shared_ptr<Database> database = std::make_shared<Database>();
};

TEST_F(InfluxWatch, EveryPointGoesToTheDatabaseInBatches) {
  const ConsoleRun r = run({"watch", "--influx", "http://db.lab:8086/write?db=lab", "--count", "30", "--batch", "7"});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vestrix-cli: influx: 30 points written\n");
  std::vector<std::string> points;
  for (const std::string& request : database->requests) {
    EXPECT_EQ(request.rfind("POST /write?db=lab&precision=ns HTTP/1.1\r\nHost: db.lab:8086\r\n", 0), 0u) << request;
    const std::vector<std::string> lines = Lines(request.substr(request.find("\r\n\r\n") + 4));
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

TEST_F(InfluxWatch, ARefusalEndsWith7) {
  database->answer = "HTTP/1.1 404 Not Found\r\n\r\n{\"error\":\"database not found: \\\"lab\\\"\"}";
  const ConsoleRun r = run({"watch", "--influx", "http://h:8086/write?db=lab", "--batch", "1"});
  EXPECT_EQ(r.code, kRefused);
  EXPECT_NE(r.err.find("vestrix-cli: the database refused the data: HTTP 404: {\"error\":\"database not found"),
            std::string::npos)
      << r.err;
}

TEST_F(InfluxWatch, OptionsAreCheckedFirst) {
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"watch", "--influx", "https://h/write?db=lab"},
        std::vector<std::string>{"watch", "--influx", "http://h/write"},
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
