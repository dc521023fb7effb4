#pragma once

#include "share/instrument_identity.h"
#include "share/local_channel.h"
#include "share/share_protocol.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vestrix::share {

// Serves the instrument a program holds (the window, "vestrix-cli serve")
// to the other programs of this user. The holder keeps polling as it does;
// every message of the instrument is passed on: measurements to the clients
// watching, the rest (replies, acknowledgements) to all. What a client sends
// goes to the instrument through the holder. A client that stops reading is
// let go once its queue is full, without slowing the others or the poll.
// Everything runs on the thread of the event loop.
class InstrumentServer {
 public:
  // About 40 s of measurements (lines of about 380 bytes, 67 a second) for
  // a client that has fallen behind.
  static constexpr std::size_t kClientQueueLimit = 1024 * 1024;
  // Programs served at once; the next is told so and let go.
  static constexpr std::size_t kMaxClients = 64;

  // What the holder of the instrument gives the server.
  struct Holder {
    std::function<void(const std::uint8_t* message, std::size_t size)> send;  // to the instrument
    std::function<InstrumentIdentity()> identity;
    std::function<bool()> connected;
    std::function<QString()> unit;  // the unit's symbol, "" when not known
    std::function<std::int64_t()> unixMs;
  };

  InstrumentServer(std::unique_ptr<LocalListener> listener, Holder holder);
  ~InstrumentServer();

  InstrumentServer(const InstrumentServer&) = delete;
  InstrumentServer& operator=(const InstrumentServer&) = delete;

  // Each message of the instrument (the bytes after the report id).
  void instrumentMessage(const std::uint8_t* data, std::size_t size);
  // The instrument came or went.
  void connectionChanged();

  std::string address() const { return listener_->address(); }
  std::size_t clients() const { return clients_.size(); }
  // Of them, the ones watching the measurements.
  std::size_t watchers() const;
  // Clients let go because they stopped reading.
  std::uint64_t letGo() const { return letGo_; }
  // A line for the holder to show (a client let go).
  std::function<void(const std::string&)> onNote;

 private:
  struct Client {
    std::unique_ptr<LocalStream> stream;
    LineBuffer lines;
    bool watching = false;
  };

  void take(std::unique_ptr<LocalStream> stream);
  void received(std::uint64_t id, const char* data, std::size_t size);
  void request(Client& client, const std::string& line);
  void closed(std::uint64_t id);
  void deliver(std::uint64_t id, Client& client, const std::string& line);

  std::unique_ptr<LocalListener> listener_;
  Holder holder_;
  InstrumentIdentity identity_;
  bool connected_ = false;
  std::map<std::uint64_t, std::unique_ptr<Client>> clients_;
  std::vector<std::unique_ptr<Client>> retired_;  // released from the event loop, not inside their callbacks
  std::uint64_t nextId_ = 0;
  std::uint64_t seq_ = 0;
  std::uint64_t letGo_ = 0;
  QObject context_;
};

}  // namespace vestrix::share
