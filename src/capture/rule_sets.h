#pragma once

#include "capture/force_test_capture.h"
#include "capture/process_capability.h"

#include <QString>

#include <optional>
#include <vector>

namespace vestrix::capture {

// The tests of a batch that were taken and judged by one set of rules,
// with their own counts and capability: a figure of a batch whose limits
// changed on the way would mix peaks judged by different limits.
struct RuleSetTests {
  int index = 0;  // the rule set's, in the capture's list
  CaptureSettings rules;
  std::vector<CapturedTest> tests;
  Batch batch;
  Capability capability;
};

// The tests grouped by their rule set, in the order of the sets; sets no
// test was taken by are left out.
std::vector<RuleSetTests> GroupByRuleSet(const std::vector<CapturedTest>& tests,
                                         const std::vector<CaptureSettings>& ruleSets);

// The limits the batch's figures are drawn with: those of every rule set
// the tests were taken by where they all agree (the current ones without a
// test), none where they differ.
struct LimitPair {
  std::optional<double> lower;
  std::optional<double> upper;
};
LimitPair CommonLimits(const std::vector<RuleSetTests>& groups, const CaptureSettings& current);

// The tests' numbers as ranges: "1–3, 7, 9–12".
QString NumberRanges(const std::vector<CapturedTest>& tests);

}  // namespace vestrix::capture
