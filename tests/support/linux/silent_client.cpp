/*
 * Connects to the serving program over a Unix stream socket and sends one watch request, then
 * keeps the descriptor unread until drain is called. If the connect or the send fails, the socket
 * is closed and handle_ stays -1, so connected() reports false.
 */
#include "support/silent_client.h"

#include "share/share_protocol.h"

#include <cstdio>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vestrix::testing {

std::string LocalTestAddress(const std::string& folder) { return folder + "/vestrix.sock"; }

SilentClient::SilentClient(const std::string& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
  const std::string watch = share::WatchRequest(true);
  // MSG_NOSIGNAL makes a send to a peer that has already closed return an error instead of raising
  // SIGPIPE in the test process.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::send(fd, watch.data(), watch.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(watch.size())) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

SilentClient::~SilentClient() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool SilentClient::connected() const { return handle_ >= 0; }

std::string SilentClient::drain() {
  std::string got;
  char buffer[65536];
  // recv blocks until bytes come; it returns 0 when the server closes, or -1 on error, and either
  // one ends the loop.
  for (ssize_t n; (n = ::recv(static_cast<int>(handle_), buffer, sizeof buffer, 0)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace vestrix::testing
