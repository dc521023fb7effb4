#pragma once

#include <string>

namespace vestrix::options {

// A program's own words (--help, --version, a usage mistake) where its
// user sees them: on standard output (or standard error for a mistake);
// on Windows, for a program started without a console (from Explorer, a
// shortcut), in a message box, where they would go nowhere otherwise.
void ShowProgramText(const std::string& title, const std::string& text, bool mistake);

}  // namespace vestrix::options
