#include "cli/shared_session.h"

#include "protocol/message_codes.h"

#include <QEventLoop>
#include <QTimer>

namespace vestrix::cli {

std::unique_ptr<SharedSession> SharedSession::Open(std::unique_ptr<share::LocalStream> stream, int timeoutMs) {
  std::unique_ptr<SharedSession> session(new SharedSession(std::move(stream)));
  if (!session->waitFor([&] { return session->greeted_ || !session->lost_.empty(); }, timeoutMs) ||
      !session->greeted_) {
    return nullptr;
  }
  return session;
}

SharedSession::SharedSession(std::unique_ptr<share::LocalStream> stream) : stream_(std::move(stream)) {
  stream_->onBytes = [this](const char* data, std::size_t size) { received(data, size); };
  stream_->onClosed = [this] { closed(); };
}

SharedSession::~SharedSession() {
  stream_->onBytes = nullptr;
  stream_->onClosed = nullptr;
}

void SharedSession::received(const char* data, std::size_t size) {
  lines_.append(data, size);
  std::string line;
  while (stream_->isOpen() && lines_.next(&line)) {
    if (const std::optional<share::ServerLine> parsed = share::ParseServerLine(line)) serverLine(*parsed);
  }
  if (lines_.overflowed()) stream_->close();
  check();
}

void SharedSession::serverLine(const share::ServerLine& line) {
  switch (line.type) {
    case share::ServerLine::Type::Hello:
      greeted_ = true;
      identity_ = line.identity;
      connected_ = line.connected;
      break;
    case share::ServerLine::Type::Connection: {
      const bool before = connected_;
      identity_ = line.identity;
      connected_ = line.connected;
      if (!connected_) unit_ = measure::ForceUnit::Unknown;
      if (before != connected_) connectionChanged(connected_);
      break;
    }
    case share::ServerLine::Type::Measurement:
    case share::ServerLine::Type::Message:
      // Measurements only while watching: one asked for before a stop may still come.
      if (line.type == share::ServerLine::Type::Measurement && !watching_) break;
      protocol::DispatchMessage(line.message.data(), line.message.size(), *this, sample_, QLatin1Char('.'));
      break;
    case share::ServerLine::Type::Error:
    case share::ServerLine::Type::Other: break;
  }
}

void SharedSession::closed() {
  if (lost_.empty()) lost_ = "the program serving the instrument has ended or let this one go";
  const bool before = connected_;
  connected_ = false;
  if (before) connectionChanged(false);
  interrupt();
}

void SharedSession::send(const std::string& line) {
  if (stream_->isOpen()) stream_->send(line);
}

void SharedSession::watch(bool on) {
  if (on == watching_) return;
  watching_ = on;
  send(share::WatchRequest(on));
}

void SharedSession::request(std::uint8_t code) {
  if (connected_) send(share::SendRequest(&code, protocol::kRequestLength));
}

void SharedSession::write(const protocol::Command& command) {
  if (!connected_) return;
  if (command.bytes[0] == (protocol::kTensUnitRead | protocol::kWriteFlag)) unit_ = measure::ForceUnit::Unknown;
  send(share::SendRequest(command.bytes.data(), command.length));
}

void SharedSession::valueReplied(const protocol::ParameterValue& value) {
  if (value.parameter->readCode == protocol::kTensUnitRead) unit_ = measure::ForceUnitAt(value.position());
  InstrumentSession::valueReplied(value);
}

}  // namespace vestrix::cli
