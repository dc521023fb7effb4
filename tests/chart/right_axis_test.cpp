// A force beside a counter of 25,000: the counter on an axis of its own on
// the right, so that the force keeps its scale.
#include "chart/plot_view.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vestrix::chart {
namespace {

class RightAxis : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 1000; ++i) {
      const float values[] = {static_cast<float>(i % 100), static_cast<float>(i * 25), static_cast<float>(i % 10), 0,
                              0};
      history.append(i * 15, values);
    }
    plot.resize(600, 300);
    plot.setHistory(&history, {});
    plot.setSeriesVisible(0, true);
    plot.setSeriesVisible(1, true);
    plot.setSeriesOnRightAxis(1, true);
    plot.showRange(0, 15000);
  }
  // What the plot shows after a paint.
  void paint() {
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);
  }

  history::SampleHistory history{5, 2000};
  PlotView plot;
};

TEST_F(RightAxis, TheCounterTakesTheRightAxisAndTheForceKeepsItsScale) {
  paint();
  ASSERT_TRUE(plot.rightAxisShown());
  EXPECT_LE(plot.valueRange().high, 200);  // the force's 0 to 99, not the counter's 25,000
  EXPECT_GE(plot.valueRange().high, 99);
  EXPECT_GE(plot.rightValueRange(1).high, 24975);
  EXPECT_LE(plot.rightValueRange(1).low, 0);
  // The right axis' labels take room from the plot.
  PlotView alone;
  alone.resize(600, 300);
  EXPECT_LT(plot.plotRect().width(), alone.plotRect().width());
}

TEST_F(RightAxis, OneKindAloneHasTheLeftAxis) {
  plot.setSeriesVisible(0, false);
  paint();
  EXPECT_FALSE(plot.rightAxisShown());
  EXPECT_GE(plot.valueRange().high, 24975);  // the counter on the left axis
  plot.setSeriesVisible(0, true);
  plot.setSeriesVisible(1, false);
  paint();
  EXPECT_FALSE(plot.rightAxisShown());
  EXPECT_LE(plot.valueRange().high, 200);
}

TEST_F(RightAxis, AFixedRangeIsTheLeftAxisAndTheRightStaysAutomatic) {
  plot.setFixedValueRange(ValueRange{-50, 50});
  paint();
  EXPECT_EQ(plot.valueRange().low, -50);
  EXPECT_EQ(plot.valueRange().high, 50);
  EXPECT_GE(plot.rightValueRange(1).high, 24975);
}

// The counter and the 0-10 V input beside the force: an axis each, side by
// side, so that the analog input is not flattened by the counter's range.
TEST_F(RightAxis, EachQuantityHasAnAxisOfItsOwn) {
  plot.setSeriesVisible(2, true);
  plot.setSeriesOnRightAxis(2, true);
  paint();
  EXPECT_EQ(plot.rightAxes(), 2);
  EXPECT_GE(plot.rightValueRange(1).high, 24975);
  EXPECT_LE(plot.rightValueRange(2).high, 20);  // the analog's 0 to 9
  EXPECT_GE(plot.rightValueRange(2).high, 9);
  EXPECT_LE(plot.valueRange().high, 200);
  const int twoAxes = plot.plotRect().width();
  plot.setSeriesVisible(2, false);
  paint();
  EXPECT_EQ(plot.rightAxes(), 1);
  EXPECT_GT(plot.plotRect().width(), twoAxes);  // each axis takes its room

  // No force: the counter takes the left axis, the analog input keeps its own.
  plot.setSeriesVisible(0, false);
  plot.setSeriesVisible(2, true);
  paint();
  EXPECT_EQ(plot.rightAxes(), 1);
  EXPECT_TRUE(plot.onRightAxis(2));
  EXPECT_FALSE(plot.onRightAxis(1));
  EXPECT_GE(plot.valueRange().high, 24975);
  EXPECT_LE(plot.rightValueRange(2).high, 20);
}

// Each axis is titled in its series' colour: the title's pixels are there.
TEST_F(RightAxis, TheRightAxisIsTitledInItsColour) {
  plot.setSeriesColour(1, QColor(0, 80, 200));
  plot.setSeriesAxisTitle(1, "Counter [imp]");
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  plot.render(&image);
  const QRect plotArea = plot.plotRect();
  int titled = 0;
  // The title's strip: right of the axis' labels.
  for (int x = plotArea.right() + 1 + 56; x < plot.width(); ++x) {
    for (int y = plotArea.top(); y <= plotArea.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);  // smoothed glyphs: of its hue, not its exact colour
      titled += c.blue() > c.red() + 60 && c.blue() > c.green() + 40;
    }
  }
  EXPECT_GT(titled, 20);
}

}  // namespace
}  // namespace vestrix::chart
