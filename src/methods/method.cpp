#include "methods/method.h"

namespace vestrix::methods {

const QStringList& MethodUnits() {
  static const QStringList units = {QString(),
                                    QStringLiteral("N"),
                                    QStringLiteral("kN"),
                                    QStringLiteral("gf"),
                                    QStringLiteral("kgf"),
                                    QStringLiteral("lbf")};
  return units;
}

}  // namespace vestrix::methods
