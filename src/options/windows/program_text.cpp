#include "options/program_text.h"

#include <cstdio>

#include <windows.h>

namespace vestrix::options {

namespace {

std::wstring Wide(const std::string& text) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

void ShowProgramText(const std::string& title, const std::string& text, bool mistake) {
  // A program with a window has a standard stream only where it was given
  // one (a console it was started from, a pipe, a file).
  const HANDLE stream = ::GetStdHandle(mistake ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream != nullptr && stream != INVALID_HANDLE_VALUE && ::GetFileType(stream) != FILE_TYPE_UNKNOWN) {
    std::fputs(text.c_str(), mistake ? stderr : stdout);
    std::fflush(mistake ? stderr : stdout);
    return;
  }
  ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | (mistake ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace vestrix::options
