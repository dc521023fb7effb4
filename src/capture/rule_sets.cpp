/*
 * Splits a capture's tests by the rule set they were taken under, so that counts and capability
 * are never mixed across different limits, and offers helpers for the limits shared by every group
 * and for compact lists of test numbers. Each group keeps the index of its set in the capture's
 * list.
 */
#include "capture/rule_sets.h"

namespace vestrix::capture {

std::vector<RuleSetTests> GroupByRuleSet(const std::vector<CapturedTest>& tests,
                                         const std::vector<CaptureSettings>& ruleSets) {
  std::vector<RuleSetTests> groups(ruleSets.size());
  for (std::size_t i = 0; i < ruleSets.size(); ++i) {
    groups[i].index = static_cast<int>(i);
    groups[i].rules = ruleSets[i];
  }
  for (const CapturedTest& t : tests) {
    // A test whose rule-set index is out of range belongs to no group and is skipped.
    if (t.ruleSet < 0 || t.ruleSet >= static_cast<int>(groups.size())) continue;
    RuleSetTests& g = groups[static_cast<std::size_t>(t.ruleSet)];
    g.tests.push_back(t);
    g.batch.add(t);
  }
  // Empty groups are removed before the capability is computed, so the groups left keep their
  // original index even where there are gaps.
  std::erase_if(groups, [](const RuleSetTests& g) { return g.tests.empty(); });
  for (RuleSetTests& g : groups)
    g.capability = ProcessCapability(g.batch.peaks, g.rules.lowerLimit, g.rules.upperLimit);
  return groups;
}

LimitPair CommonLimits(const std::vector<RuleSetTests>& groups, const CaptureSettings& current) {
  if (groups.empty()) return {current.lowerLimit, current.upperLimit};
  const LimitPair first{groups.front().rules.lowerLimit, groups.front().rules.upperLimit};
  for (const RuleSetTests& g : groups) {
    // Both limits must be equal in every group, set or unset alike; at the first difference both
    // come back unset.
    if (g.rules.lowerLimit != first.lower || g.rules.upperLimit != first.upper) return {};
  }
  return first;
}

QString NumberRanges(const std::vector<CapturedTest>& tests) {
  QString text;
  std::size_t i = 0;
  while (i < tests.size()) {
    std::size_t j = i;
    while (j + 1 < tests.size() && tests[j + 1].number == tests[j].number + 1) ++j;
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += QString::number(tests[i].number);
    if (j > i) text += QStringLiteral("\u2013") + QString::number(tests[j].number);
    i = j + 1;
  }
  return text;
}

}  // namespace vestrix::capture
