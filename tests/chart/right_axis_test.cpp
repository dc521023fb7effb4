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
      const float values[] = {static_cast<float>(i % 100), static_cast<float>(i * 25), 0, 0, 0};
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
  EXPECT_GE(plot.rightValueRange().high, 24975);
  EXPECT_LE(plot.rightValueRange().low, 0);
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
  EXPECT_GE(plot.rightValueRange().high, 24975);
}

}  // namespace
}  // namespace vestrix::chart
