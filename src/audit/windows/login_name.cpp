#include "audit/login_name.h"

#include <windows.h>

namespace vestrix::audit {

QString LoginName() {
  wchar_t name[257];
  DWORD size = 257;
  if (!::GetUserNameW(name, &size) || size == 0) return {};
  return QString::fromWCharArray(name, static_cast<int>(size) - 1);  // the count holds the terminating zero
}

}  // namespace vestrix::audit
