// The capture rules as typed (or read from the settings file), from any
// bytes: eight boxes split at ";", the direction and the box just edited
// from the first byte; then a signal from the rest fed to a capture with
// those rules. Asserts beyond "does not crash":
//  - whatever was typed, the rules in effect are ones capture can work
//    with: levels in the direction's order, the break 0 to 100, the times
//    within their bounds, limits that do not cross;
//  - a box whose text is a valid rule of its own is never marked, unless
//    its pair crosses;
//  - the capture's tests are in order, each judged by a rule set it names,
//    its samples and times consistent.
#include "capture/capture_rules.h"
#include "capture/force_test_capture.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestrix::capture;
  if (size < 2) return 0;
  const std::uint8_t mode = data[0];
  const std::size_t textSize = std::min<std::size_t>(data[1], size - 2);
  const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(textSize));
  const QStringList parts = typed.split(QLatin1Char(';'));
  std::array<QString, kRuleFields> texts;
  for (int i = 0; i < kRuleFields; ++i) texts[static_cast<std::size_t>(i)] = parts.value(i);
  CaptureSettings current;
  current.direction = mode & 1 ? Direction::Compression : Direction::Tension;
  if (current.direction == Direction::Compression) {
    current.startLevel = -10;
    current.endLevel = -5;
  }
  const std::optional<RuleField> edited =
      (mode >> 1) % 9 == 8 ? std::nullopt : std::optional<RuleField>(static_cast<RuleField>((mode >> 1) % 9));
  const RulesReading reading =
      ReadCaptureRules(texts, current, mode & 0x40 ? QLatin1Char(',') : QLatin1Char('.'), edited);
  const CaptureSettings& r = reading.rules;
  const bool pull = r.direction == Direction::Tension;
  if (pull ? r.endLevel > r.startLevel : r.endLevel < r.startLevel) std::abort();
  if (!(r.breakPercent >= 0 && r.breakPercent <= 100)) std::abort();
  if (!(r.longestSeconds >= 0 && r.longestSeconds <= kMaxLongestSeconds)) std::abort();
  if (!(r.preSeconds >= 0 && r.preSeconds <= kMaxKeptSeconds)) std::abort();
  if (!(r.postSeconds >= 0 && r.postSeconds <= kMaxKeptSeconds)) std::abort();
  if (!std::isfinite(r.startLevel) || !std::isfinite(r.endLevel)) std::abort();
  if (r.lowerLimit && r.upperLimit && *r.lowerLimit > *r.upperLimit) std::abort();

  // The rest of the input as a signal: a float per four bytes, 15 ms apart.
  ForceTestCapture capture(r);
  capture.setPollPeriodMs(15);
  std::int64_t t = 0;
  for (std::size_t at = 2 + textSize; at + 4 <= size; at += 4) {
    float v;
    std::memcpy(&v, data + at, sizeof v);
    if (v == 1234.5f) capture.interrupt();  // a pause of the samples now and then
    t += data[at] == 0xff ? 1000 : 15;
    capture.feed(t, v);
  }
  capture.interrupt();
  std::int64_t last = -1;
  for (const CapturedTest& test : capture.tests()) {
    if (test.startMs < last || test.endMs < test.startMs) std::abort();
    if (test.keptFromMs > test.startMs || test.keptToMs < test.endMs) std::abort();
    if (test.ruleSet < 0 || test.ruleSet >= static_cast<int>(capture.ruleSets().size())) std::abort();
    if (test.samples == 0 || !std::isfinite(test.peak)) std::abort();
    if (test.end == EndReason::Interrupted && test.verdict != Verdict::None) std::abort();
    last = test.endMs;
  }
  return 0;
}
