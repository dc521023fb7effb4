#include "loop/process_setup.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vestrix::loop {

void PrepareProcess() {
  // Records go out with their own CR LF; text mode would make it CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // The program's text is UTF-8 ("Łódź.csv"): the console shows it as such.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  // Held while the program runs, in every session: the setup program asks
  // for the programs to be closed before it removes or replaces them.
  ::CreateMutexW(nullptr, FALSE, L"Global\\VESTRIX PC is running");
}

}  // namespace vestrix::loop
