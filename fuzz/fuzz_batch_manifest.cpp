// A sealed batch's manifest and a specimen pattern from any bytes (a
// folder handed in for checking, a pattern typed). Asserts beyond "does
// not crash":
//  - every name a manifest is read with stays inside the folder;
//  - what is read, written again, reads back the same;
//  - a pattern read makes IDs without failing, the literal text kept.
#include "batch/batch_manifest.h"
#include "capture/numbered_labels.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::batch;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (const auto entries = ReadManifest(text, nullptr)) {
    for (const ManifestEntry& e : *entries) {
      if (!SafeName(e.name)) std::abort();
    }
    const auto again = ReadManifest(ManifestText(*entries), nullptr);
    if (!again || *again != *entries) std::abort();
  }
  QString error;
  if (const auto pattern = vestrix::capture::SpecimenNumbering::Read(QString::fromUtf8(text), &error)) {
    QString literal = pattern->text();
    if (!literal.contains(u'{') && pattern->idOf(7) != literal.replace(QStringLiteral("}}"), QStringLiteral("}"))) {
      std::abort();
    }
  } else if (error.isEmpty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
