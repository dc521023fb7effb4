// The connected program's wake-up chain and nothing else, as a program of
// its own so that scripts/bench can measure it from outside on each system
// (under wine together with wine's server), the way it measures the demo:
// the window thread's own event loop, the 15 ms poll of the demo's
// simulated instrument, its reader thread and the hand-over of each answer
// to the GUI thread, decoded there. No window, no painting: what this
// costs is the floor under the connected demo on that system.
//
// bench_wake_floor SECONDS: runs that long, then prints how many messages
// were handled (a chain that stalled would show here, not as a low CPU
// figure).

#include "cli/device_session.h"
#include "hid/simulated/sim_bus.h"
#include "simulated_instrument/vestrix_instrument.h"
#include "ui/gui_event_dispatcher.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  using namespace vestrix;
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  ui::InstallGuiEventDispatcher();
  QApplication application(argc, argv);
  hid::sim::SimBus bus;
  bus.plug(sim::VestrixInstrumentSpec(std::make_shared<sim::VestrixInstrument>()));
  long handled = 0;
  cli::DeviceSession session(bus);
  session.onInstrumentMessage = [&handled](const std::uint8_t*, std::size_t) { ++handled; };
  if (session.discover() != cli::InstrumentSession::Link::Connected || !session.awaitReader()) {
    std::fprintf(stderr, "bench_wake_floor: the simulated instrument did not connect\n");
    return 1;
  }
  session.startPolling();
  QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);
  QApplication::exec();
  session.stopPolling();
  std::printf("messages_handled: %ld in %d s\n", handled, seconds);
  return handled > 0 ? 0 : 1;
}
