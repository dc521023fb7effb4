#pragma once

#include "device/instrument_link.h"
#include "share/instrument_server.h"
#include "share/local_channel.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vestrix::share {

// The server of a program that holds the instrument through its link (the
// window sharing, vestrix-cli serve): the clients' requests go to the link,
// the identity, connection and unit come from it, times from unixMs.
std::unique_ptr<InstrumentServer> ServeLink(device::InstrumentLink& link, std::unique_ptr<LocalListener> listener,
                                            std::function<std::int64_t()> unixMs);

}  // namespace vestrix::share
