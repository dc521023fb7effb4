#pragma once

#include "device/instrument_link.h"
#include "share/instrument_server.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vestrix::share {

// The window's instrument served to the other programs of the user, while
// "Share the instrument with other programs" is ticked: they watch, record,
// read and write through the window's own link, and the window's poll goes
// on as it is.
class InstrumentSharing {
 public:
  // address: where to listen, asked each time sharing starts.
  InstrumentSharing(device::InstrumentLink& link, std::function<std::string()> address);

  // Starts or stops serving; the reason when it could not start ("" when
  // it did, or when it stopped), and whether that is another program
  // serving already.
  std::string setShared(bool shared, bool* servedAlready = nullptr);
  bool shared() const { return server_ != nullptr; }
  // How far (in bytes) a client may fall behind before it is let go, from
  // the next start on.
  void setQueueLimit(std::size_t bytes) { queueLimit_ = bytes; }
  InstrumentServer* server() const { return server_.get(); }

  // What the link hears and does, passed on while sharing.
  void instrumentMessage(const std::uint8_t* data, std::size_t size) {
    if (server_) server_->instrumentMessage(data, size);
  }
  void connectionChanged() {
    if (server_) server_->connectionChanged();
  }

 private:
  device::InstrumentLink& link_;
  std::function<std::string()> address_;
  std::size_t queueLimit_ = InstrumentServer::kClientQueueLimit;
  std::unique_ptr<InstrumentServer> server_;
};

}  // namespace vestrix::share
