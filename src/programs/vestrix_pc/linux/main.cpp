// The program on Linux, talking to HID devices through hidraw.
#include "app/program.h"
#include "hid/linux/linux_platform.h"
#include "options/command_line.h"

int main(int argc, char** argv) {
  // No options and no operands are declared, so any argument other than help or version is
  // reported as unknown, with exit code 2.
  const vestrix::options::ProgramInfo info{
      "vestrix-pc",
      "The desktop companion of the VESTRIX measuring instrument: finds it on USB by itself, shows its\n"
      "live values, records them to a file and reads and writes its configuration.",
      "It needs read and write access to the instrument's /dev/hidrawN: the udev rule 69-vestrix.rules\n"
      "gives it to the user at the seat. Settings are kept in ~/.config/vestrix-pc/config.ini; a copy\n"
      "of the program outside the installed folder keeps them beside itself where it can write.",
      {},
      {}};
  const vestrix::options::Parsed parsed = vestrix::options::ParseCommandLine(argc, argv, info);
  if (parsed.exitCode) return *parsed.exitCode;
  // Checked after parsing, so --help and --version work without a display, and before RunProgram
  // brings up the window.
  if (!vestrix::options::CheckDisplay(info)) return 1;
  // The platform is handed over as a factory, and each call makes a new LinuxPlatform.
  return vestrix::app::RunProgram(argv[0], [] { return std::make_unique<vestrix::hid::linux_hid::LinuxPlatform>(); });
}
