/*
 * Runs the serving side of instrument sharing. The listener hands each new stream to take, which
 * registers a Client under a fresh id and greets it. received splits the client's bytes into lines
 * for request. instrumentMessage and connectionChanged fan the holder's traffic out through
 * deliver. Clients are keyed by id, so a callback that comes after its client is gone finds
 * nothing; closed moves the client to retired_ and frees it on a later turn of the event loop.
 */
#include "share/instrument_server.h"

#include "protocol/codecs.h"
#include "protocol/measurement_sample.h"
#include "protocol/message_codes.h"
#include "share/measurement_json.h"

namespace vestrix::share {

InstrumentServer::InstrumentServer(std::unique_ptr<LocalListener> listener, Holder holder)
    : listener_(std::move(listener)), holder_(std::move(holder)) {
  identity_ = holder_.identity();
  connected_ = holder_.connected();
  // These lambdas capture this; the destructor clears them so that none fires into a server being
  // destroyed.
  listener_->onConnection = [this](std::unique_ptr<LocalStream> stream) { take(std::move(stream)); };
  listener_->onFailure = [this](const std::string& why) {
    if (onNote) onNote(why);
  };
}

InstrumentServer::~InstrumentServer() {
  listener_->onConnection = nullptr;
  listener_->onFailure = nullptr;
  for (auto& [id, client] : clients_) {
    client->stream->onBytes = nullptr;
    client->stream->onClosed = nullptr;
  }
}

void InstrumentServer::take(std::unique_ptr<LocalStream> stream) {
  // The 65th connection is told why and closed, without being given an id.
  if (clients_.size() >= kMaxClients) {
    stream->send(
        ErrorLine("the serving program serves " + std::to_string(kMaxClients) + " programs already: try again later"));
    stream->close();
    return;
  }
  const std::uint64_t id = nextId_++;
  auto client = std::make_unique<Client>();
  client->stream = std::move(stream);
  client->stream->onBytes = [this, id](const char* data, std::size_t size) { received(id, data, size); };
  client->stream->onClosed = [this, id] { closed(id); };
  // Taken before the move: the unique_ptr keeps the Client at the same address once it is in the
  // map.
  Client& taken = *client;
  clients_.emplace(id, std::move(client));
  deliver(id, taken, HelloLine(identity_, connected_));
}

void InstrumentServer::received(std::uint64_t id, const char* data, std::size_t size) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  Client& client = *found->second;
  client.lines.append(data, size);
  std::string line;
  // Stops as soon as the stream closes mid-batch, and any lines left are dropped.
  while (client.stream->isOpen() && client.lines.next(&line)) {
    if (!line.empty()) request(client, line);
  }
  // A line longer than the buffer holds ends the connection, after the complete lines before it
  // have been served.
  if (client.lines.overflowed()) client.stream->close();
}

void InstrumentServer::request(Client& client, const std::string& line) {
  std::string error;
  const std::optional<ClientRequest> parsed = ParseClientRequest(line, &error);
  if (!parsed) {
    client.stream->send(ErrorLine(error));
    return;
  }
  switch (parsed->kind) {
    case ClientRequest::Kind::Watch: client.watching = parsed->on; break;
    case ClientRequest::Kind::Send:
      // A measurement request is the holder's own poll's: a client watches instead.
      if (parsed->message[0] != protocol::kReadMeasurement && holder_.connected()) {
        holder_.send(parsed->message.data(), parsed->message.size());
      }
      break;
  }
}

void InstrumentServer::closed(std::uint64_t id) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  // Kept alive rather than destroyed, since closed runs inside this stream's own onClosed
  // callback. The queued clear is tied to context_, so it is dropped if the server goes first.
  retired_.push_back(std::move(found->second));
  clients_.erase(found);
  QMetaObject::invokeMethod(
      &context_, [this] { retired_.clear(); }, Qt::QueuedConnection);
}

void InstrumentServer::deliver(std::uint64_t id, Client& client, const std::string& line) {
  if (!client.stream->isOpen()) return;
  // A client that went away is no news; one that stopped reading is.
  if (!client.stream->send(line) && client.stream->overflowed()) {
    ++letGo_;
    if (onNote) onNote("a program served stopped reading: let go (client " + std::to_string(id) + ")");
  }
}

void InstrumentServer::instrumentMessage(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  if (data[0] == protocol::kReadMeasurement) {
    // Numbered whether anyone watches or not: the number counts the
    // instrument's measurements since the server began.
    const std::uint64_t seq = seq_++;
    if (clients_.empty()) return;
    // Made once, sent to each client watching.
    const protocol::MeasurementSample sample = protocol::DecodeMeasurement(protocol::MessageView(data, size));
    const std::string line =
        MeasurementLine(JsonLine(sample, {seq, identity_.node, holder_.unixMs(), false}, holder_.unit()), data, size);
    for (auto& [id, client] : clients_) {
      if (client->watching) deliver(id, *client, line);
    }
    return;
  }
  if (clients_.empty()) return;
  const std::string line = MessageLine(data, size);
  // Replies and acknowledgements go to every client, whether it watches or not.
  for (auto& [id, client] : clients_) deliver(id, *client, line);
}

std::size_t InstrumentServer::watchers() const {
  std::size_t n = 0;
  for (const auto& [id, client] : clients_) n += client->watching ? 1 : 0;
  return n;
}

void InstrumentServer::connectionChanged() {
  identity_ = holder_.identity();
  // Refreshes the cached identity and state, which new clients' greetings also use, and then
  // announces them to all clients.
  connected_ = holder_.connected();
  const std::string line = ConnectionLine(identity_, connected_);
  for (auto& [id, client] : clients_) deliver(id, *client, line);
}

}  // namespace vestrix::share
