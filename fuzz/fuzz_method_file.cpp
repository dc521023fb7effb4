// A methods file from any bytes (one handed from another PC). Asserts
// beyond "does not crash":
//  - a file read whole holds only methods that can be kept, with names
//    that differ in more than case;
//  - what is read, written again, reads back the same.
#include "methods/method_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::methods;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const MethodFileReading reading = ReadMethodFile(text);
  if (!reading.ok()) {
    if (!reading.methods.empty()) std::abort();  // all or nothing
    return 0;
  }
  for (std::size_t i = 0; i < reading.methods.size(); ++i) {
    if (!MethodProblem(reading.methods[i]).isEmpty()) std::abort();
    for (std::size_t j = 0; j < i; ++j) {
      if (reading.methods[j].name.compare(reading.methods[i].name, Qt::CaseInsensitive) == 0) std::abort();
    }
  }
  const MethodFileReading again = ReadMethodFile(MethodFileText(reading.methods));
  if (!again.ok() || again.methods != reading.methods) std::abort();
  return 0;
}
