// The real program with a lab's batch under way, for a test that kills
// it: the settings file is the first argument (its folder keeps the
// journal); the demo's pull tests are fed to the Charts page at once, and
// "kept N" is printed once N tests are journalled. Then it waits to be
// killed.
#include "app/main_window.h"
#include "app/program.h"
#include "chart/ui/charts_page.h"
#include "hid/simulated/sim_bus.h"
#include "simulated_instrument/instrument_model.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  vestrix::app::ProgramHooks hooks;
  hooks.configFilePath = QString::fromLocal8Bit(argv[1]);
  hooks.onShown = [](vestrix::app::TFMain& window) {
    vestrix::chart::ChartsPage& page = *window.TabSheet2;
    vestrix::capture::LabBatch& lab = page.labBatch();
    lab.askRecord = [](const vestrix::capture::BatchRecord&, const QStringList&) {
      vestrix::capture::BatchRecord r;
      r.operatorName = QStringLiteral("Anna K");
      r.lot = QStringLiteral("LOT42");
      return std::optional(r);
    };
    lab.ask = [](const QString&) { return true; };
    lab.newBatch();
    // Three of the demo's tests, 15 ms a sample, on a clock of their own.
    vestrix::sim::InstrumentModel model;
    model.setSignal(vestrix::sim::Signal::Tests);
    model.setNoise(0);
    double seconds = 0;
    model.setSignalTime([&seconds] { return seconds; });
    for (int i = 0; i < 3 * 400 + 50; ++i) {
      seconds = i * 0.015;
      page.addMeasurement(model.measure(), 1'000'000 + i * 15);
    }
    std::printf("kept %zu\n", page.capture().tests().size());
    std::fflush(stdout);
  };
  // No instrument: the only samples are those above.
  return vestrix::app::RunProgram(
      argv[0], [] { return std::unique_ptr<vestrix::hid::Platform>(std::make_unique<vestrix::hid::sim::SimBus>()); },
      hooks);
}
