#include "ui/two_line_header.h"

#include "support/qt_print.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace vestrix::ui {
namespace {

// Broken where the wider of the two lines is narrowest; one word stays whole.
TEST(TwoLines, BreaksWhereTheWiderLineIsNarrowest) {
  const QFontMetrics metrics{QFont()};
  EXPECT_EQ(TwoLines("Nr", metrics), "Nr");
  EXPECT_EQ(TwoLines("Duration [s]", metrics), "Duration\n[s]");
  EXPECT_EQ(TwoLines("Missed polls", metrics), "Missed\npolls");
  const QString three = TwoLines("Least load [kN]", metrics);
  ASSERT_EQ(three.count('\n'), 1);
  const QStringList lines = three.split('\n');
  // No other break gives a narrower wider line.
  const int wider = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
  EXPECT_LE(wider, std::max(metrics.horizontalAdvance("Least"), metrics.horizontalAdvance("load [kN]")));
  EXPECT_LE(wider, std::max(metrics.horizontalAdvance("Least load"), metrics.horizontalAdvance("[kN]")));
}

}  // namespace
}  // namespace vestrix::ui
