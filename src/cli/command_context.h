#pragma once

#include "cli/command_arguments.h"
#include "cli/console_environment.h"
#include "cli/device_session.h"
#include "cli/instrument_session.h"
#include "cli/shared_session.h"
#include "cli/standard_output.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>

namespace vestrix::cli {

// Ends a command with an exit code and a line on standard error (none
// when the line is empty).
struct CommandEnd {
  int code;
  std::string line;
};

// The end of a command whose answer did not come: 5, or 3 when the
// program serving the instrument has gone meanwhile.
CommandEnd NoReplyEnd(const InstrumentSession& session, std::string line);

// What a user without access to the instrument does about it.
std::string AccessAdvice();
// The line that says another program holds the instrument.
std::string InUseText(const device::Refusal& refusal);

// One run of a command: what was asked, the world around, and the
// instrument once looked for.
class CommandContext {
 public:
  CommandContext(const Invocation& invocation, ConsoleEnvironment& environment, StandardOutput& output);
  ~CommandContext();

  CommandContext(const CommandContext&) = delete;
  CommandContext& operator=(const CommandContext&) = delete;

  const Invocation& args() const { return args_; }
  ConsoleEnvironment& env() { return env_; }

  // The instrument, once looked for: through the program that serves it
  // when one does (and serves the one --device names), else the devices.
  InstrumentSession& look();
  // Opens the HID services and looks at the devices, once, whether another
  // program serves the instrument or not (list, serve).
  DeviceSession& lookAtDevices();
  // Looks, and ends the command (CommandEnd: 3, 4 or 5) unless the
  // instrument is connected and answers.
  InstrumentSession& connect();
  // What --device names (a node as the system names it, a serial number
  // or a port path); "" for any.
  const std::string& wantedDevice() const { return wanted_; }
  // The node of the instrument picked ("" when none).
  std::string deviceNode();
  // Its serial number ("" when none, or none picked).
  std::string deviceSerial();

  // A line, or bytes, on standard output: false when they could not be
  // written (the reader has gone, the disk is full), and after that nothing
  // more is. The program says why at its end. A line on standard error.
  bool print(const std::string& line) { return output_.line(line); }
  bool write(const QByteArray& bytes) {
    return output_.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  StandardOutput& output() { return output_; }
  void note(const std::string& line);

  // An option's whole number, at least 1; nothing when not given.
  // CommandEnd with code 2 when it is not such a number.
  std::optional<long long> count(const std::string& option) const;
  // An option's time in seconds, more than 0; nothing when not given.
  std::optional<double> seconds(const std::string& option) const { return positive(option, "a time in seconds"); }
  // An option's number above 0 (at most 1e9); what it is, for the error.
  std::optional<double> positive(const std::string& option, const std::string& what) const;

  // Times in UTC (--utc) rather than with the zone's offset.
  bool utc() const { return args_.has("--utc"); }

  // When the measurement being handed over was taken, on the PC's clock:
  // the serving program's time where one serves the instrument, else now.
  std::int64_t measuredUnixMs();
  record::ClockReading measuredLocalClock();

  // The settings file of the window the program goes with.
  QString settingsFile() const;

  // The load the simulated operator applies, when this program's own
  // simulated instrument (--demo) is the one looked at; else none.
  const std::shared_ptr<sim::DemoLoad>& demoLoad() const { return demoLoad_; }

 private:
  sim::DemoSignal demoSignal() const;
  // The session of the program serving the instrument, if one does.
  std::unique_ptr<SharedSession> served();
  DeviceSession& devices(const sim::DemoSignal& signal);

  const Invocation& args_;
  ConsoleEnvironment& env_;
  StandardOutput& output_;
  std::string wanted_;
  std::unique_ptr<hid::Platform> platform_;
  std::unique_ptr<InstrumentSession> session_;
  DeviceSession* devices_ = nullptr;  // session_, when it is the devices'
  InstrumentSession::Link link_ = InstrumentSession::Link::NoInstrument;
  bool heard_ = false;
  std::shared_ptr<sim::DemoLoad> demoLoad_;
};

}  // namespace vestrix::cli
