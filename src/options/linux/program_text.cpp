/*
 * Writes the text to standard error for a mistake and to standard output otherwise, flushing at
 * once; the title is not used on this platform.
 */
#include "options/program_text.h"

#include <cstdio>

namespace vestrix::options {

void ShowProgramText(const std::string&, const std::string& text, bool mistake) {
  std::fputs(text.c_str(), mistake ? stderr : stdout);
  std::fflush(mistake ? stderr : stdout);
}

}  // namespace vestrix::options
