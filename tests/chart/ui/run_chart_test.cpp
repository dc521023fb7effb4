// The run chart as an individuals control chart: the control limits
// across it, a peak beyond them ringed.
#include "capture/ui/peak_figures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace vestrix::capture {
namespace {

// The control colour (150, 60, 170), however antialiasing blends it with
// the white: purple, not the blue of the points or the grey of the grid.
bool Control(QRgb p) { return qRed(p) > qGreen(p) + 30 && qBlue(p) > qGreen(p) + 30; }

// The rows the control colour crosses (nearly) whole, and how many of its
// pixels lie off them.
struct ControlInk {
  int fullRows = 0;
  int elsewhere = 0;
};

ControlInk Drawn(const std::vector<double>& peaks) {
  std::vector<CapturedTest> tests;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    CapturedTest t;
    t.number = static_cast<int>(i) + 1;
    t.peak = peaks[i];
    t.end = EndReason::Break;
    tests.push_back(t);
  }
  QImage image(600, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawPeakRunChart(painter, image.rect(), tests, std::nullopt, std::nullopt, {}, QLatin1Char('.'));
  }
  ControlInk ink;
  std::map<int, int> perRow;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) perRow[y] += Control(image.pixel(x, y)) ? 1 : 0;
  }
  for (const auto& [y, n] : perRow) {
    if (n > image.width() / 4) {
      ++ink.fullRows;
    } else {
      ink.elsewhere += n;
    }
  }
  return ink;
}

TEST(RunChart, ControlLimitsAcrossItAndAPeakBeyondThemRinged) {
  std::vector<double> steady;
  for (int i = 0; i < 20; ++i) steady.push_back(100 + (i % 3));
  std::vector<double> outlier = steady;
  outlier[12] = 140;
  const ControlInk quiet = Drawn(steady);
  const ControlInk marked = Drawn(outlier);
  EXPECT_GE(quiet.fullRows, 2);  // the lower and the upper control limit
  EXPECT_GE(marked.fullRows, 2);
  EXPECT_GT(marked.elsewhere, quiet.elsewhere + 10);  // the ring
  EXPECT_EQ(Drawn({}).fullRows, 0);
}

}  // namespace
}  // namespace vestrix::capture
