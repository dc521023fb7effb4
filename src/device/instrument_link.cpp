/*
 * Links the program to the HID controller and DeviceDiscovery by acting as both the discovery's
 * host and the dispatcher's message sink. As host, it forwards calls to the real host and starts
 * or stops the poll timer and the held-retry timer as the connection changes. As sink, it forwards
 * decoded messages and runs the unit inquiry. Requests and commands are dropped unless connected_
 * is set, then go through transmit_, which by default calls SendCommand on the active device.
 */
#include "device/instrument_link.h"

#include "device/command_sender.h"
#include "protocol/message_codes.h"

#include <utility>

namespace vestrix::device {

InstrumentLink::InstrumentLink(hid::Platform& platform, hid::GuiThread& gui, DiscoveryHost& host,
                               protocol::MessageSink& sink)
    : host_(host),
      sink_(sink),
      controller_(std::make_unique<hid::HidDeviceController>(platform, gui)),
      discovery_(*controller_, static_cast<DiscoveryHost&>(*this)) {
  elapsed_.start();
  // By default the clock counts milliseconds since construction; setClock replaces it.
  clockMs_ = [this] { return elapsed_.elapsed(); };
  transmit_ = [this](const std::uint8_t* message, std::uint32_t n) { SendCommand(instrument(), message, n); };
  installHandlers(hid::HidDeviceController::EnumerateHandler::Bind<&InstrumentLink::enumerate>(this),
                  hid::HidDeviceController::NotifyHandler::Bind<&InstrumentLink::deviceChange>(this));
  pollTimer_.setTimerType(Qt::PreciseTimer);
  pollTimer_.setInterval(kPollIntervalMs);
  // pollTick_ is read at every tick, so a handler set after construction takes effect.
  QObject::connect(&pollTimer_, &QTimer::timeout, [this] { pollTick_ ? pollTick_() : poll(); });
  heldRetry_.setInterval(kHeldRetryMs);
  QObject::connect(&heldRetry_, &QTimer::timeout, [this] { retryHeld(); });
}

InstrumentLink::~InstrumentLink() { shutDown(); }

void InstrumentLink::shutDown() {
  // Stopping readers delivers what they still hold, through the host's
  // handler into this link: it stays whole meanwhile, and sends nothing.
  connected_ = false;
  // The timers stop before the controller goes, so no tick runs during or after the reset.
  pollTimer_.stop();
  heldRetry_.stop();
  // Clearing connected_ first makes any request from reports delivered while the readers stop
  // return early; afterwards controller_ is null, and send drops everything.
  controller_.reset();
}

void InstrumentLink::installHandlers(hid::HidDeviceController::EnumerateHandler onEnumerate,
                                     hid::HidDeviceController::NotifyHandler onDeviceChange) {
  // The first pass is the controller's start-up notification, not this.
  controller_->setWindowBeingBuilt(true);
  controller_->setOnEnumerate(std::move(onEnumerate));
  controller_->setOnDeviceChange(std::move(onDeviceChange));
  controller_->setWindowBeingBuilt(false);
}

void InstrumentLink::startPolling() {
  polling_ = true;
  // Before a connection this only records the wish; setConnected starts the timer once connected.
  if (connected_ && !pollTimer_.isActive()) {
    poll();  // the first request now, not a period later
    pollTimer_.start();
  }
}

void InstrumentLink::stopPolling() {
  polling_ = false;
  pollTimer_.stop();
}

void InstrumentLink::send(const std::uint8_t* message, std::uint32_t n) {
  if (controller_) transmit_(message, n);
}

void InstrumentLink::request(std::uint8_t code) {
  if (!connected_) return;
  send(&code, protocol::kRequestLength);
}

void InstrumentLink::write(const protocol::Command& command) {
  // An instrument held by another program, or not open, is not written to.
  if (!connected_) return;
  // A write to the unit (the unit read code with the write flag) is reported to unit_ before it is
  // sent.
  if (command.bytes[0] == (protocol::kTensUnitRead | protocol::kWriteFlag)) unit_.unitWritten();
  send(command.bytes.data(), command.length);
}

void InstrumentLink::setConnected(bool connected) {
  connected_ = connected;
  connected ? unit_.connectionStarted() : unit_.connectionEnded();
  if (connected) heldRetry_.stop();
  // For example, startPolling before the connection leaves the timer off; a connection then starts
  // it, and a disconnect stops it whatever polling_ says.
  connected&& polling_ ? pollTimer_.start() : pollTimer_.stop();
  host_.setConnected(connected);
}

void InstrumentLink::instrumentRefused(const Refusal& refusal) {
  // The retry timer runs only when retrying is enabled and the refusal is InUse; the host hears of
  // every refusal either way.
  if (retryHeld_ && refusal.kind == Refusal::Kind::InUse && !heldRetry_.isActive()) heldRetry_.start();
  host_.instrumentRefused(refusal);
}

void InstrumentLink::retryHeld() {
  const std::optional<Refusal>& refusal = discovery_.refusal();
  // Stops once the refusal is gone or is no longer InUse, or when a retry succeeds; otherwise it
  // fires again after kHeldRetryMs.
  if (!refusal || refusal->kind != Refusal::Kind::InUse || discovery_.retryHeldInstrument()) heldRetry_.stop();
}

void InstrumentLink::showStatus(const QString& identifier) {
  // While ownUnitReply_ is set, the reply to the link's own unit question reaches the sink's
  // values but not its status or choices.
  if (!ownUnitReply_) sink_.showStatus(identifier);
}

void InstrumentLink::showValue(const protocol::Parameter& parameter, const QString& text) {
  sink_.showValue(parameter, text);
}

void InstrumentLink::selectChoice(const protocol::Parameter& parameter, int position) {
  if (!ownUnitReply_) sink_.selectChoice(parameter, position);
}

void InstrumentLink::measurementReceived(const protocol::MeasurementSample& sample) {
  // Each measurement gives unit_ the chance, at the current clock time, to decide that the unit
  // should be asked for.
  if (unit_.askNow(clockMs_())) request(protocol::kTensUnitRead);
  sink_.measurementReceived(sample);
}

void InstrumentLink::valueReplied(const protocol::ParameterValue& value) {
  // Only replies for the unit read code change ownUnitReply_; other replies leave it unchanged.
  if (value.parameter->readCode == protocol::kTensUnitRead) ownUnitReply_ = unit_.replied(value.position(), clockMs_());
  sink_.valueReplied(value);
}

void InstrumentLink::handled(std::uint8_t code) {
  // The flag lasts until the dispatcher reports the message handled.
  ownUnitReply_ = false;
  sink_.handled(code);
}

}  // namespace vestrix::device
