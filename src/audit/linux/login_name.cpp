/*
 * Looks up the effective user's account with the reentrant getpwuid_r into a 16 KiB buffer; a
 * failure or no entry gives an empty name.
 */
#include "audit/login_name.h"

#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace vestrix::audit {

QString LoginName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return QString::fromLocal8Bit(found->pw_name);
}

}  // namespace vestrix::audit
