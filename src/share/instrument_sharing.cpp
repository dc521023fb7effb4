/*
 * Turns sharing of the instrument link on and off. Passing false drops the server. Passing true
 * builds a server once, on the address the callback gives, and returns the error text on failure.
 * It returns an empty string on success and when a server is already running.
 */
#include "share/instrument_sharing.h"

#include "share/link_server.h"

#include <QDateTime>

namespace vestrix::share {

InstrumentSharing::InstrumentSharing(device::InstrumentLink& link, std::function<std::string()> address)
    : link_(link), address_(std::move(address)) {}

std::string InstrumentSharing::setShared(bool shared, bool* servedAlready) {
  if (!shared) {
    server_.reset();
    return {};
  }
  if (server_) return {};
  const std::string address = address_();
  if (address.empty()) return "no private folder for the socket (XDG_RUNTIME_DIR)";
  std::string error;
  std::unique_ptr<LocalListener> listener = ListenLocal(address, queueLimit_, &error, servedAlready);
  if (!listener) return error;
  server_ = ServeLink(link_, std::move(listener), [] { return QDateTime::currentMSecsSinceEpoch(); });
  return {};
}

}  // namespace vestrix::share
