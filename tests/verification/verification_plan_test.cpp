// What a verification is asked to do: the setup checked, the points read as
// typed, and the steps in the order the operator applies the loads.
#include "verification/verification_plan.h"

#include <gtest/gtest.h>

namespace vestrix::verification {
namespace {

// A setup that SetupProblem accepts: range 1000 and a named operator, with every other field at
// its default. Each case below changes one field, so a refusal can be tied to that change.
VerificationSetup Valid() {
  VerificationSetup s;
  s.range = 1000;
  s.operatorName = QStringLiteral("Anna");
  return s;
}

TEST(VerificationPlan, SetupsThatCannotRunAreRefusedWithWhy) {
  struct Case {
    const char* name;
    std::function<void(VerificationSetup&)> change;
    // The reason is matched on this fragment alone, so the wording around it can change without
    // breaking the test.
    const char* why;  // part of the reason; "" for a valid setup
  };
  const Case cases[] = {
      {"valid", [](VerificationSetup&) {}, ""},
      {"no range", [](VerificationSetup& s) { s.range = 0; }, "range"},
      {"four points",
       [](VerificationSetup& s) {
         // One point fewer than the five the reason asks for.
         s.points = {0, 25, 50, 100};
       },
       "at least 5"},
      {"not increasing", [](VerificationSetup& s) { s.points = {0, 40, 20, 60, 80, 100}; }, "increase"},
      {"beyond the range", [](VerificationSetup& s) { s.points = {0, 20, 40, 60, 80, 120}; }, "0 to 100"},
      {"all zero",
       [](VerificationSetup& s) {
         // These points do increase, so only the lower bound of 0 to 100 can refuse them.
         s.points = {-4, -3, -2, -1, 0};
       },
       "0 to 100"},
      {"no series", [](VerificationSetup& s) { s.series = 0; }, "series"},
      {"no operator", [](VerificationSetup& s) { s.operatorName = QStringLiteral("  "); }, "operator"},
      {"negative uncertainty", [](VerificationSetup& s) { s.reference.uncertaintyPercent = -1; }, "uncertainty"},
  };
  for (const Case& c : cases) {
    VerificationSetup s = Valid();
    c.change(s);
    const std::optional<QString> problem = SetupProblem(s);
    // An empty reason marks the case that must pass.
    if (std::string(c.why).empty()) {
      // gtest streams the message only on failure, and that happens only when problem holds a
      // value, so the dereference is reached only then.
      EXPECT_FALSE(problem) << c.name << ": " << problem->toStdString();
    } else {
      // Stops the test before the next line dereferences an empty problem. It also ends the loop,
      // so later cases go unchecked.
      ASSERT_TRUE(problem) << c.name;
      EXPECT_TRUE(problem->contains(QLatin1String(c.why))) << c.name << ": " << problem->toStdString();
    }
  }
}

TEST(VerificationPlan, PointsAreReadAsTyped) {
  // Spaces after the commas are accepted.
  EXPECT_EQ(ParsePoints(QStringLiteral("0, 20,40,60,80,100")), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(ParsePoints(QStringLiteral("10,12.5,50")), (std::vector<double>{10, 12.5, 50}));
  // An empty field refuses the whole list instead of being skipped.
  EXPECT_FALSE(ParsePoints(QStringLiteral("0,20,,40")));
  EXPECT_FALSE(ParsePoints(QStringLiteral("0;20")));
  // Five values, but nan is not a number the list accepts.
  EXPECT_FALSE(ParsePoints(QStringLiteral("nan,1,2,3,4")));
  // Trailing zeros and spaces are left out, so the text reads back through ParsePoints as the same
  // points.
  EXPECT_EQ(PointsText({0, 12.5, 100}), QStringLiteral("0,12.5,100"));
}

// Two increasing series, the decreasing one after the last (its top point
// shared, zero left to the unloading), each series ending unloaded.
TEST(VerificationPlan, StepsGoUpEachSeriesDownAfterTheLastAndUnloadAfterEach) {
  VerificationSetup s = Valid();
  // Points are percent of the range, so 25 % of 1000 gives a load of 250.
  s.points = {0, 25, 50, 75, 100};
  s.series = 2;
  s.decreasing = true;
  std::vector<std::tuple<int, Pass, int, double>> got;
  // The steps are flattened into tuples so that one EXPECT_EQ checks the whole order.
  for (const Step& step : Steps(s)) got.emplace_back(step.series, step.pass, step.point, step.load);
  using P = Pass;
  // There are fifteen steps: five up and an unloading, then five up, three down (750, 500, 250)
  // and an unloading. Point -1 with load 0 marks an unloading.
  const std::vector<std::tuple<int, Pass, int, double>> expected = {
      {0, P::Increasing, 0, 0},    {0, P::Increasing, 1, 250}, {0, P::Increasing, 2, 500},  {0, P::Increasing, 3, 750},
      {0, P::Increasing, 4, 1000}, {0, P::Unloaded, -1, 0},    {1, P::Increasing, 0, 0},    {1, P::Increasing, 1, 250},
      {1, P::Increasing, 2, 500},  {1, P::Increasing, 3, 750}, {1, P::Increasing, 4, 1000}, {1, P::Decreasing, 3, 750},
      {1, P::Decreasing, 2, 500},  {1, P::Decreasing, 1, 250}, {1, P::Unloaded, -1, 0}};
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace vestrix::verification
