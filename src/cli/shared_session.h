#pragma once

#include "cli/instrument_session.h"
#include "share/local_channel.h"
#include "share/share_protocol.h"

#include <memory>
#include <optional>
#include <string>

namespace vestrix::cli {

// The instrument another program holds and serves (the window sharing it,
// "vestrix-cli serve"), over its local connection. Its messages come as
// they would from the device, so every command works as it does there.
class SharedSession : public InstrumentSession {
 public:
  static constexpr std::size_t kQueueLimit = 64 * 1024;

  // The session once the server has said who it serves, within the time;
  // nothing, and why, when it has not (a server that does not answer, or
  // refuses, is not used).
  static std::unique_ptr<SharedSession> Open(std::unique_ptr<share::LocalStream> stream, int timeoutMs,
                                             std::string* why);
  ~SharedSession() override;

  Link discover() override { return connected_ ? Link::Connected : Link::NoInstrument; }
  bool awaitReader(int) override { return true; }
  bool connected() const override { return connected_; }
  std::string node() const override { return identity_.node; }
  share::InstrumentIdentity identity() const override { return identity_; }
  const std::optional<device::Refusal>& refusal() const override { return refusal_; }
  std::string lost() const override { return lost_; }
  std::optional<std::int64_t> measuredAtMs() const override { return measuredAt_; }
  void write(const protocol::Command& command) override;
  measure::ForceUnit unit() const override { return unit_; }
  void startPolling() override { watch(true); }
  void stopPolling() override { watch(false); }

 protected:
  void request(std::uint8_t code) override;
  void poll() override { watch(true); }
  const protocol::MeasurementSample& sample() const override { return sample_; }
  void valueReplied(const protocol::ParameterValue& value) override;
  void handOverPending() override;

 private:
  explicit SharedSession(std::unique_ptr<share::LocalStream> stream);
  void received(const char* data, std::size_t size);
  void serverLine(const share::ServerLine& line);
  void closed();
  void watch(bool on);
  void send(const std::string& line);

  std::unique_ptr<share::LocalStream> stream_;
  share::LineBuffer lines_;
  bool greeted_ = false;
  bool connected_ = false;
  bool watching_ = false;
  share::InstrumentIdentity identity_;
  std::optional<device::Refusal> refusal_;
  std::string lost_;
  measure::ForceUnit unit_ = measure::ForceUnit::Unknown;
  protocol::MeasurementSample sample_;
  std::optional<std::int64_t> measuredAt_;
};

}  // namespace vestrix::cli
