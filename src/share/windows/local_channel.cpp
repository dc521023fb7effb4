// Serving the instrument to other programs is not there on Windows yet:
// nothing listens, and every program goes to the instrument itself.

#include "share/local_channel.h"

namespace vestrix::share {

std::string ServerAddress(bool demo) { return demo ? "\\\\.\\pipe\\vestrix-demo" : "\\\\.\\pipe\\vestrix"; }

std::unique_ptr<LocalListener> ListenLocal(const std::string&, std::size_t, std::string* error) {
  *error = "sharing the instrument with other programs is not available on Windows yet";
  return nullptr;
}

std::unique_ptr<LocalStream> ConnectLocal(const std::string&, std::size_t, std::string* error) {
  *error = "no program serves the instrument";
  return nullptr;
}

}  // namespace vestrix::share
