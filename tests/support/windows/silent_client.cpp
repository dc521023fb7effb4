/*
 * Does the same as the socket client, over a named pipe: it opens the pipe by name, writes one
 * watch request and keeps the handle unread until drain is called. A failed open or a short write
 * leaves handle_ at -1.
 */
#include "support/silent_client.h"

#include "share/share_protocol.h"

#include <functional>

#include <windows.h>

namespace vestrix::testing {

std::string LocalTestAddress(const std::string& folder) {
  // The name comes from a hash of the folder, so tests in different folders get different pipe
  // names unless their hashes collide.
  return "\\\\.\\pipe\\vestrix-test-" + std::to_string(std::hash<std::string>{}(folder));
}

SilentClient::SilentClient(const std::string& address) {
  // Each byte is widened on its own, so only ASCII names convert correctly.
  const std::wstring name(address.begin(), address.end());
  HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return;
  const std::string watch = share::WatchRequest(true);
  DWORD written = 0;
  if (!::WriteFile(pipe, watch.data(), static_cast<DWORD>(watch.size()), &written, nullptr) ||
      written != watch.size()) {
    ::CloseHandle(pipe);
    return;
  }
  handle_ = reinterpret_cast<long long>(pipe);
}

SilentClient::~SilentClient() {
  if (handle_ >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool SilentClient::connected() const { return handle_ >= 0; }

std::string SilentClient::drain() {
  std::string got;
  char buffer[65536];
  DWORD n = 0;
  // ReadFile blocks; the loop ends once a read fails, as it does after the server closes the pipe,
  // or returns zero bytes.
  while (::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, sizeof buffer, &n, nullptr) && n > 0) {
    got.append(buffer, n);
  }
  return got;
}

}  // namespace vestrix::testing
