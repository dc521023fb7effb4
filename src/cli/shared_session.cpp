/*
 * Runs an instrument session over a local connection to a program that serves the instrument.
 * Bytes from the stream collect in a line buffer, and each complete server line is parsed and
 * applied by serverLine. serverLine updates the greeting, identity and connection state, or passes
 * the instrument's message to the protocol dispatcher as if it came from the device. Outgoing
 * requests and writes are wrapped as server lines and sent only while the stream is open;
 * instrument requests and writes go only while the instrument is connected. Sessions come only
 * from Open, which waits for the greeting first.
 */
#include "cli/shared_session.h"

#include "protocol/message_codes.h"

#include <QEventLoop>
#include <QTimer>

namespace vestrix::cli {

std::unique_ptr<SharedSession> SharedSession::Open(std::unique_ptr<share::LocalStream> stream, int timeoutMs,
                                                   std::string* why) {
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<SharedSession> session(new SharedSession(std::move(stream)));
  // The wait ends on the greeting or on a reason for loss (an error before the greeting, or the
  // stream closing). A timeout or a loss leaves greeted_ false, and the session is dropped.
  if (!session->waitFor([&] { return session->greeted_ || !session->lost_.empty(); }, timeoutMs) ||
      !session->greeted_) {
    *why = session->lost_.empty() ? "did not say what it serves within a second" : session->lost_;
    return nullptr;
  }
  return session;
}

SharedSession::SharedSession(std::unique_ptr<share::LocalStream> stream) : stream_(std::move(stream)) {
  stream_->onBytes = [this](const char* data, std::size_t size) { received(data, size); };
  stream_->onClosed = [this] { closed(); };
}

SharedSession::~SharedSession() {
  // Cleared first because both callbacks capture this, and the stream, destroyed after this body,
  // must not call into a half-destroyed session.
  stream_->onBytes = nullptr;
  stream_->onClosed = nullptr;
}

void SharedSession::received(const char* data, std::size_t size) {
  lines_.append(data, size);
  handOverPending();
  // An overflowing buffer closes the stream, but only after the lines already complete have been
  // handed over.
  if (lines_.overflowed()) stream_->close();
  check();
}

// A line at a time, until the wait in progress has what it waits for: the
// rest stays for the next wait, in order.
void SharedSession::handOverPending() {
  std::string line;
  // A closed stream also stops the hand-over; lines that do not parse are skipped.
  while (stream_->isOpen() && !waitEnded() && lines_.next(&line)) {
    if (const std::optional<share::ServerLine> parsed = share::ParseServerLine(line)) serverLine(*parsed);
  }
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
      // A disconnect forgets the unit; it is known again only once the unit parameter is read
      // back.
      if (!connected_) unit_ = measure::ForceUnit::Unknown;
      // Only a real change is reported, so a repeated Connection line with the same state stays
      // silent.
      if (before != connected_) connectionChanged(connected_);
      break;
    }
    case share::ServerLine::Type::Measurement:
    case share::ServerLine::Type::Message:
      // Measurements only while watching: one asked for before a stop may still come.
      if (line.type == share::ServerLine::Type::Measurement && !watching_) break;
      // Set only for the dispatch of a measurement, so measuredAtMs() gives the server's time
      // during that dispatch and nothing at any other time.
      measuredAt_ = line.type == share::ServerLine::Type::Measurement ? line.unixMs : std::nullopt;
      protocol::DispatchMessage(line.message.data(), line.message.size(), *this, sample_, QLatin1Char('.'));
      measuredAt_.reset();
      break;
    case share::ServerLine::Type::Error:
      // Before the greeting, an error is the server refusing this client.
      if (!greeted_ && lost_.empty()) lost_ = "refused this program: " + line.error;
      break;
    case share::ServerLine::Type::Other: break;
  }
}

// The session is over: said once, by lost(), not also as an instrument
// that went and may come back.
void SharedSession::closed() {
  // An earlier reason, such as a refusal before the greeting, is kept.
  if (lost_.empty()) lost_ = "the program serving the instrument has ended or let this one go";
  connected_ = false;
  interrupt();
}

void SharedSession::send(const std::string& line) {
  if (stream_->isOpen()) stream_->send(line);
}

void SharedSession::watch(bool on) {
  // Repeated calls send nothing, so asking to poll twice sends a single watch line.
  if (on == watching_) return;
  watching_ = on;
  send(share::WatchRequest(on));
}

void SharedSession::request(std::uint8_t code) {
  // Requests made while the instrument is gone are dropped.
  if (connected_) send(share::SendRequest(&code, protocol::kRequestLength));
}

void SharedSession::write(const protocol::Command& command) {
  if (!connected_) return;
  // Writing the unit parameter makes the known unit stale until its value is read back in
  // valueReplied.
  if (command.bytes[0] == (protocol::kTensUnitRead | protocol::kWriteFlag)) unit_ = measure::ForceUnit::Unknown;
  send(share::SendRequest(command.bytes.data(), command.length));
}

void SharedSession::valueReplied(const protocol::ParameterValue& value) {
  // A reply for the unit parameter records the unit from the value's position before the base
  // class handles the reply.
  if (value.parameter->readCode == protocol::kTensUnitRead) unit_ = measure::ForceUnitAt(value.position());
  InstrumentSession::valueReplied(value);
}

}  // namespace vestrix::cli
