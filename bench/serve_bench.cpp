// The instrument served to 1, 10 and 50 programs watching (and to ten
// beside one that has stopped reading), beside one program alone on the
// device: the CPU of the serving program's event-loop
// thread (where the poll, the dispatch and the serving run), and each
// measurement's delay from the poll's request to the line in the client's
// hands (alone: to the program's own handler). The instrument is the
// simulated one; the clients read in a thread of this process, over real
// local sockets.
//   bench_serve [SECONDS]
#include "bench_util.h"
#include "cli/device_session.h"
#include "hid/simulated/sim_bus.h"
#include "measure/force_unit.h"
#include "share/instrument_server.h"
#include "share/pass_to_instrument.h"
#include "simulated_instrument/vestrix_instrument.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace vestrix;
using bench::Clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the event loop for about this long; how long it really ran, in
// seconds (a long single shot may come late).
double RunLoop(double seconds) {
  const Clock::time_point start = Clock::now();
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The clients, all read by one thread: each line's delay from the stamp of
// its measurement's sequence number.
class Clients {
 public:
  // silent: clients beyond count that ask for the measurements and never read.
  Clients(const std::string& address, int count, int silent, const std::vector<std::atomic<std::int64_t>>& stamps)
      : stamps_(stamps) {
    for (int i = 0; i < count + silent; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un at{};
      at.sun_family = AF_UNIX;
      std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
      if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) std::abort();
      const std::string watch = share::WatchRequest(true);
      if (::send(fd, watch.data(), watch.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(watch.size())) std::abort();
      (i < count ? fds_ : silent_).push_back(fd);
    }
    pending_.resize(fds_.size());
    thread_ = std::thread([this] { read(); });
  }
  ~Clients() {
    stop_ = true;
    thread_.join();
    for (const int fd : fds_) ::close(fd);
    for (const int fd : silent_) ::close(fd);
  }
  // Delays in milliseconds of the lines read since the last call.
  std::vector<double> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(delays_, {});
  }
  std::uint64_t lines() const { return lines_; }

 private:
  void read() {
    std::vector<pollfd> polled;
    for (const int fd : fds_) polled.push_back({fd, POLLIN, 0});
    char buffer[65536];
    while (!stop_) {
      if (::poll(polled.data(), polled.size(), 50) <= 0) continue;
      const std::int64_t now = NowNs();
      for (std::size_t i = 0; i < polled.size(); ++i) {
        if ((polled[i].revents & POLLIN) == 0) continue;
        const ssize_t n = ::recv(polled[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) continue;
        std::string& pending = pending_[i];
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
          const std::size_t seq = pending.find("\"seq\":", start);
          if (seq == std::string::npos || seq > end) continue;
          const std::uint64_t number = std::strtoull(pending.c_str() + seq + 6, nullptr, 10);
          if (number >= stamps_.size()) continue;
          const std::int64_t stamp = stamps_[number].load();
          ++lines_;
          std::lock_guard lock(mutex_);
          if (stamp != 0) delays_.push_back(static_cast<double>(now - stamp) / 1e6);
        }
        pending.erase(0, start);
      }
    }
  }

  const std::vector<std::atomic<std::int64_t>>& stamps_;
  std::vector<int> fds_;
  std::vector<int> silent_;
  std::vector<std::string> pending_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> lines_{0};
  std::mutex mutex_;
  std::vector<double> delays_;
};

}  // namespace

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
  hid::sim::SimBus bus;
  bus.plug(sim::VestrixInstrumentSpec(std::make_shared<sim::VestrixInstrument>()));
  cli::DeviceSession session(bus);
  if (session.discover() != cli::InstrumentSession::Link::Connected || !session.awaitReader()) {
    std::fprintf(stderr, "bench_serve: the simulated instrument is not there\n");
    return 3;
  }
  // The latest poll's request: the measurement that comes next answers it.
  std::int64_t lastPoll = 0;
  QObject::connect(&session.link().pollTimer(), &QTimer::timeout, [&] { lastPoll = NowNs(); });
  std::vector<double> ownDelays;
  session.onMeasurement = [&](const protocol::MeasurementSample&) {
    if (lastPoll != 0) ownDelays.push_back(static_cast<double>(NowNs() - lastPoll) / 1e6);
  };
  session.startPolling();

  // One program alone on the device.
  RunLoop(0.5);
  ownDelays.clear();
  double cpu = ThreadCpuSeconds();
  double ran = RunLoop(seconds);
  bench::Print("alone_cpu", (ThreadCpuSeconds() - cpu) / ran * 100, "% of a core");
  bench::Print("alone_delay_p50", bench::Quantile(ownDelays, 0.5), "ms");
  bench::Print("alone_delay_p99", bench::Quantile(ownDelays, 0.99), "ms");
  session.onMeasurement = nullptr;

  QTemporaryDir dir;
  // The last: ten reading beside one that has stopped reading (its queue
  // grows, it is not let go within the run).
  const std::pair<int, int> runs[] = {{1, 0}, {10, 0}, {50, 0}, {10, 1}};
  for (const auto& [count, silent] : runs) {
    const std::string address = dir.filePath(QStringLiteral("vestrix-%1-%2.sock").arg(count).arg(silent)).toStdString();
    std::string error;
    std::unique_ptr<share::LocalListener> listener =
        share::ListenLocal(address, share::InstrumentServer::kClientQueueLimit, &error);
    if (!listener) {
      std::fprintf(stderr, "bench_serve: %s\n", error.c_str());
      return 6;
    }
    share::InstrumentServer server(
        std::move(listener),
        {[&](const std::uint8_t* m, std::size_t n) { share::PassToInstrument(session.link(), m, n); },
         [&] { return session.identity(); }, [&] { return session.connected(); },
         [&] { return measure::UnitSymbol(session.unit()); }, [] { return std::int64_t{1797000000000}; }});
    // Each measurement's request time, by the number the server gives it.
    std::vector<std::atomic<std::int64_t>> stamps(static_cast<std::size_t>(seconds * 200) + 1000);
    std::uint64_t seq = 0;
    session.onInstrumentMessage = [&](const std::uint8_t* data, std::size_t size) {
      if (size > 0 && data[0] == protocol::kReadMeasurement && seq < stamps.size()) stamps[seq++] = lastPoll;
      server.instrumentMessage(data, size);
    };
    {
      Clients clients(address, count, silent, stamps);
      while (server.watchers() < static_cast<std::size_t>(count + silent)) RunLoop(0.05);
      RunLoop(0.5);
      clients.take();
      cpu = ThreadCpuSeconds();
      ran = RunLoop(seconds);
      const double used = ThreadCpuSeconds() - cpu;
      const std::vector<double> delays = clients.take();
      const std::string name =
          "serve_" + std::to_string(count) + "_clients_" + (silent > 0 ? std::to_string(silent) + "_silent_" : "");
      bench::Print(name + "server_cpu", used / ran * 100, "% of a core");
      bench::Print(name + "delay_p50", bench::Quantile(delays, 0.5), "ms");
      bench::Print(name + "delay_p99", bench::Quantile(delays, 0.99), "ms");
      bench::Print(name + "lines_per_second_each", static_cast<double>(delays.size()) / count / ran, "/s");
    }
    session.onInstrumentMessage = nullptr;
  }
  session.stopPolling();
  return 0;
}
