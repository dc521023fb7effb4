#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vestrix::share {

// One end of a local connection between two programs of this user. It is
// read and written on the thread of the event loop that made it, and never
// blocks: what the peer has not taken yet waits in a queue of bounded size.
class LocalStream {
 public:
  virtual ~LocalStream() = default;

  // Queues the bytes and sends what the peer takes. False when the stream
  // is closed, or when the bytes would take the queue beyond its bound:
  // then the stream closes (a peer that stops reading is let go).
  virtual bool send(const std::string& bytes) = 0;
  // Closes the stream; onClosed follows (later, from the event loop).
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Bytes not taken by the peer yet.
  virtual std::size_t queued() const = 0;
  // Whether it closed because its peer stopped taking what was sent (the
  // queue reached its bound), not because the peer went away.
  virtual bool overflowed() const = 0;

  // The bytes as they come. Then once, from the event loop: the end (the
  // peer closed, an error, the queue full, or close()). Either may release
  // the stream.
  std::function<void(const char* data, std::size_t size)> onBytes;
  std::function<void()> onClosed;
};

// Takes the connections of other programs of this user at an address.
class LocalListener {
 public:
  virtual ~LocalListener() = default;
  // The address as the system names it (a socket's path, a pipe's name).
  virtual std::string address() const = 0;
  // Each connection taken; it is the callee's.
  std::function<void(std::unique_ptr<LocalStream>)> onConnection;
  // The listener can take no more connections, and why.
  std::function<void(const std::string& why)> onFailure;
};

// Where the program serving the instrument listens for this user: the
// simulated instrument of the demo at an address of its own. "" when
// there is no such place, and why in *why where given.
std::string ServerAddress(bool demo, std::string* why = nullptr);

// Listens at the address, reachable by this user only; nothing, and why,
// when it cannot (a server answers there already, or what is there is not
// one of ours: it is never replaced). queueLimit bounds each stream's queue.
// servedAlready, where given, says whether the reason is another server.
std::unique_ptr<LocalListener> ListenLocal(const std::string& address, std::size_t queueLimit, std::string* error,
                                           bool* servedAlready = nullptr);

// Connects to the address within the time; nothing when no server is
// there (*error empty), or when one is there but does not take the
// connection in time, or refuses it (*error says so).
std::unique_ptr<LocalStream> ConnectLocal(const std::string& address, std::size_t queueLimit, int timeoutMs,
                                          std::string* error);

}  // namespace vestrix::share
