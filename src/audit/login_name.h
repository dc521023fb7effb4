#pragma once

#include <QString>

namespace vestrix::audit {

// The name the system knows this program's user by ("" when it says none);
// each system brings its own.
QString LoginName();

}  // namespace vestrix::audit
