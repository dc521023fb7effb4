/*
 * Builds the Origin a record names: the system's user name, else the first non-empty of USER,
 * USERNAME or LOGNAME, else "unknown", plus host, program and version.
 */
#include "audit/audit_origin.h"

#include "audit/login_name.h"

#include <QSysInfo>

namespace vestrix::audit {

Origin CurrentOrigin(const QString& program, const QString& version) {
  QString user = LoginName();
  if (user.isEmpty()) user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
  return {user.isEmpty() ? QStringLiteral("unknown") : user, QSysInfo::machineHostName(), program, version};
}

}  // namespace vestrix::audit
