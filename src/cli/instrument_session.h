#pragma once

#include "device/device_discovery.h"
#include "measure/force_unit.h"
#include "protocol/command.h"
#include "protocol/measurement_sample.h"
#include "protocol/parameter_reply.h"
#include "protocol/report_dispatcher.h"
#include "share/instrument_identity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vestrix::cli {

// The instrument as a command talks to it: held by this program (a device
// session) or by another that serves it (a shared session); the commands
// do not tell the two apart. Asked for values and actions with a time
// limit. Everything runs on the thread of the Qt event loop; the waits run
// that loop, so messages keep coming meanwhile.
class InstrumentSession : protected protocol::MessageSink {
 public:
  static constexpr int kReplyTimeoutMs = 1000;

  // What the first look at the instrument found.
  enum class Link { Connected, NoInstrument, NoAccess };

  ~InstrumentSession() override = default;

  // Returns once the instrument has been looked for.
  virtual Link discover() = 0;
  // Whether the instrument's messages can be heard, within the time.
  virtual bool awaitReader(int timeoutMs = kReplyTimeoutMs) = 0;
  virtual bool connected() const = 0;
  // The node of the instrument picked (connected or not); "" for none.
  virtual std::string node() const = 0;
  // Its names, product and firmware (for reports).
  virtual share::InstrumentIdentity identity() const = 0;
  // Why the instrument picked is not used, if it is not.
  virtual const std::optional<device::Refusal>& refusal() const = 0;
  // Why the session can do nothing more (the program serving the
  // instrument has gone); "" while it can.
  virtual std::string lost() const { return {}; }

  // Runs the event loop until done() holds, the time is up (a negative
  // time: no limit) or interrupt() was called; whether done() holds.
  bool waitFor(const std::function<bool()>& done, int timeoutMs);
  // Ends the wait in progress and every later one (a signal came).
  void interrupt();
  bool interrupted() const { return interrupted_; }

  // A parameter's value, or nothing when no reply came in time.
  std::optional<protocol::ParameterValue> read(const protocol::Parameter& parameter, int timeoutMs = kReplyTimeoutMs);
  // One measurement asked for and waited for, or nothing when none came in time.
  std::optional<protocol::MeasurementSample> measure(int timeoutMs = kReplyTimeoutMs);
  // An action (taring...): whether the instrument acknowledged it in time.
  bool act(std::uint8_t code, int timeoutMs = kReplyTimeoutMs);
  // A write command; the instrument does not answer it.
  virtual void write(const protocol::Command& command) = 0;

  // The unit of the instrument's strain-gauge input, unknown until said.
  virtual measure::ForceUnit unit() const = 0;
  // Asks for the unit and waits for it, within the time; the unit as known then.
  measure::ForceUnit readUnit(int timeoutMs = kReplyTimeoutMs);

  // Measurements at the instrument's pace while connected, from now on.
  virtual void startPolling() = 0;
  virtual void stopPolling() = 0;
  // Each measurement as it arrives.
  std::function<void(const protocol::MeasurementSample&)> onMeasurement;
  // The instrument came or went after the first look.
  std::function<void(bool connected)> onConnection;
  std::uint64_t measurements() const { return measurements_; }
  // When the measurement being handed over was taken, on the PC's clock
  // (milliseconds since the epoch), where another program took it: a client
  // reads a server's lines late, so its own clock would date them wrong.
  // Nothing for this program's own measurements: now is their time.
  virtual std::optional<std::int64_t> measuredAtMs() const { return std::nullopt; }

 protected:
  // A request (one code) to the instrument, and one measurement asked for.
  virtual void request(std::uint8_t code) = 0;
  virtual void poll() = 0;
  // The latest measurement.
  virtual const protocol::MeasurementSample& sample() const = 0;
  // The wait in progress looks again.
  void check();
  // Whether the wait in progress has what it waits for (or was
  // interrupted): messages that came with the last ones are then left for
  // later, so that "--count N" hands over N and not what came with the Nth.
  bool waitEnded() const { return ended_ && ended_(); }
  // Messages that came earlier and were left for later, handed over now.
  virtual void handOverPending() {}
  void connectionChanged(bool connected);

  // The instrument's messages.
  void showStatus(const QString&) override {}
  void showValue(const protocol::Parameter&, const QString&) override {}
  void selectChoice(const protocol::Parameter&, int) override {}
  void measurementReceived(const protocol::MeasurementSample& sample) override;
  void valueReplied(const protocol::ParameterValue& value) override;
  void handled(std::uint8_t code) override { ++handled_[code]; }

 private:
  bool interrupted_ = false;
  std::uint64_t measurements_ = 0;
  std::map<std::uint8_t, protocol::ParameterValue> replies_;
  std::map<std::uint8_t, std::uint64_t> handled_;
  std::function<void()> check_;
  std::function<bool()> ended_;
};

}  // namespace vestrix::cli
