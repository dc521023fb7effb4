// The settings file keeps the Charts page's series shown as one bit each, in
// a fixed order: a file written by an earlier version must show the same
// series, and be written back with the same bits.
#include "app/main_window.h"
#include "chart/chart_series.h"

#include "support/window_fixture.h"

#include <QCheckBox>
#include <QFile>

#include <gtest/gtest.h>

namespace vestrix::chart {
namespace {

struct SeriesBit {
  int bit;
  const char* control;
};

// The order the files hold: never reordered, a new series takes a new bit.
constexpr SeriesBit kBits[] = {{1, "ChartTens"}, {2, "ChartCounter"}, {4, "ChartAnalog"}, {8, "ChartMin"},
                               {16, "ChartMax"}, {32, "ChartOut1"},   {64, "ChartOut2"}};

class SeriesBits : public testing::WindowFixture {};

TEST_F(SeriesBits, KeepTheirOrderInTheSettingsFile) {
  ASSERT_EQ(std::size(kBits), static_cast<std::size_t>(kSeriesKinds));
  for (int k = 0; k < kSeriesKinds; ++k) {
    EXPECT_STREQ(SeriesControl(static_cast<SeriesKind>(k)), kBits[k].control);
  }
  // Counter, MIN and relay 1.
  const int stored = 2 | 8 | 32;
  {
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("ChartSeries=" + QByteArray::number(stored) + "\r\n");
  }
  start();
  for (const SeriesBit& s : kBits) {
    QCheckBox* box = window->findChild<QCheckBox*>(QString::fromLatin1(s.control));
    ASSERT_NE(box, nullptr) << s.control;
    EXPECT_EQ(box->isChecked(), (stored & s.bit) != 0) << s.control;
  }
  window->findChild<QCheckBox*>(QStringLiteral("ChartOut2"))->setChecked(true);
  window->close();
  window.reset();
  QFile file(settings.path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("ChartSeries=" + QByteArray::number(stored | 64) + "\r\n"));
}

}  // namespace
}  // namespace vestrix::chart
