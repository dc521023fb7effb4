#pragma once

#include <string>

namespace vestrix::testing {

// An address for a test's own server, apart from every other test's: in
// the test's folder (a socket), or named after it (a pipe).
std::string LocalTestAddress(const std::string& folder);

// A client of the program serving the instrument that asks for the
// measurements and never reads again, through the system's own calls (a
// stream of ours would read as the event loop runs).
class SilentClient {
 public:
  explicit SilentClient(const std::string& address);
  ~SilentClient();
  SilentClient(const SilentClient&) = delete;
  SilentClient& operator=(const SilentClient&) = delete;

  bool connected() const;
  // Reads what the server sent until it closes the connection.
  std::string drain();

 private:
  long long handle_ = -1;
};

}  // namespace vestrix::testing
