/*
 * Builds the server for a program that holds the instrument link, and hands each of the server's
 * holder callbacks straight to that link.
 */
#include "share/link_server.h"

#include "measure/force_unit.h"
#include "share/instrument_identity.h"
#include "share/pass_to_instrument.h"

namespace vestrix::share {

std::unique_ptr<InstrumentServer> ServeLink(device::InstrumentLink& link, std::unique_ptr<LocalListener> listener,
                                            std::function<std::int64_t()> unixMs) {
  // The lambdas capture the link by reference, so the link has to outlive the returned server.
  return std::make_unique<InstrumentServer>(
      std::move(listener),
      InstrumentServer::Holder{
          [&link](const std::uint8_t* message, std::size_t size) { PassToInstrument(link, message, size); },
          [&link] { return IdentityOf(link.instrument()); }, [&link] { return link.connected(); },
          [&link] { return measure::UnitSymbol(link.unit()); }, std::move(unixMs)});
}

}  // namespace vestrix::share
