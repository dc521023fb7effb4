// The program against a simulated instrument, for use without the hardware.
#include "app/program.h"
#include "options/command_line.h"
#include "options/program_text.h"
#include "simulated_instrument/demo_bus.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const vestrix::options::ProgramInfo info{
      "vestrix-pc-demo",
      "VESTRIX PC against a simulated instrument: the whole program, with live values that are made up,\n"
      "for trying it out without the hardware. Nothing it shows is a measurement.",
      "Its settings are kept in demo.ini and its records go to data-simulated.csv, apart from the real\n"
      "program's.",
      {{"--signal SIGNAL",
        "what the simulated load cell feels: 'wave' (a slow wave, the default) or 'tests'\n"
        "(a series of pull tests: rest, a ramp to a peak that varies, a sharp break) or 'spring'\n"
        "(the same tests on a test stand pulling a spring, the counter its crosshead's encoder,\n"
        "100 counts a millimetre) or 'verification:E' (the steady loads a verification asks for,\n"
        "read with a gain error of E %, 0.30 when not given)"}},
      {}};
  const vestrix::options::Parsed parsed = vestrix::options::ParseCommandLine(argc, argv, info);
  if (parsed.exitCode) return *parsed.exitCode;
  // Without --signal the demo runs the slow wave.
  const std::string signalName = parsed.value("--signal").value_or("wave");
  const std::optional<vestrix::sim::DemoSignal> named = vestrix::sim::SignalNamed(signalName);
  // An unknown name is reported as a usage mistake listing the accepted names, with exit code 2,
  // before the display is checked.
  if (!named) {
    vestrix::options::ShowProgramText(
        "vestrix-pc-demo",
        "vestrix-pc-demo: --signal is " + std::string(vestrix::sim::kSignalNames) + ", not '" + signalName + "'\n",
        true);
    return 2;
  }
  const vestrix::sim::DemoSignal signal = *named;
  // Checked only after the signal is known to be valid, so a bad --signal is reported even where
  // no display answers.
  if (!vestrix::options::CheckDisplay(info)) return 1;
  vestrix::app::ProgramHooks hooks;
  hooks.captionNote = QStringLiteral(" (simulated instrument)");
  hooks.files = vestrix::app::ProgramFiles::Demo();
  // A verification in the demo: the simulated operator applies each load.
  hooks.applyLoad = [load = signal.load](double force) { load->apply(force); };
  // The factory holds its own copy of signal, and each call builds a demo bus from it.
  return vestrix::app::RunProgram(
      argv[0], [signal] { return vestrix::sim::MakeDemoBus(signal); }, hooks);
}
