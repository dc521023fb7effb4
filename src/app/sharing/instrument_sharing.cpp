/*
 * Starts and stops serving the instrument over a local socket whose address comes from a callback.
 * Turning sharing on opens a listener and builds a server whose holder callbacks pass incoming
 * messages to the instrument link and report its identity, connection, force unit symbol and the
 * wall clock. Turning it off destroys the server.
 */
#include "app/sharing/instrument_sharing.h"

#include "measure/force_unit.h"
#include "share/pass_to_instrument.h"

#include <QDateTime>

namespace vestrix::app {

InstrumentSharing::InstrumentSharing(device::InstrumentLink& link, std::function<std::string()> address)
    : link_(link), address_(std::move(address)) {}

std::string InstrumentSharing::setShared(bool shared, bool* servedAlready) {
  if (!shared) {
    server_.reset();
    return {};
  }
  // Asked again while already serving: the running server is kept and no error is given.
  if (server_) return {};
  const std::string address = address_();
  if (address.empty()) return "no private folder for the socket (XDG_RUNTIME_DIR)";
  std::string error;
  std::unique_ptr<share::LocalListener> listener = share::ListenLocal(address, queueLimit_, &error, servedAlready);
  if (!listener) return error;
  // The callbacks capture this, and server_ is a member, so the server is destroyed with this
  // object.
  server_ = std::make_unique<share::InstrumentServer>(
      std::move(listener),
      share::InstrumentServer::Holder{
          [this](const std::uint8_t* message, std::size_t size) { share::PassToInstrument(link_, message, size); },
          [this] { return share::IdentityOf(link_.instrument()); }, [this] { return link_.connected(); },
          [this] { return measure::UnitSymbol(link_.unit()); }, [] { return QDateTime::currentMSecsSinceEpoch(); }});
  return {};
}

}  // namespace vestrix::app
