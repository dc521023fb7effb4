#include "chart/picture_size.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace vestrix::chart {
namespace {

// Every size is a filter the dialog offers and comes back from it; the
// view's own PNG is first, and what the dialog never offered falls to it.
TEST(PictureSize, FiltersComeBackAsTheirSizes) {
  const QStringList filters = PictureFilters().split(";;");
  ASSERT_EQ(filters.size(), static_cast<qsizetype>(PictureSizes().size()));
  EXPECT_EQ(filters.front(), "PNG (*.png)");
  for (const PictureSize& size : PictureSizes()) {
    EXPECT_EQ(&PictureSizeOf(QString::fromLatin1(size.filter)), &size) << size.filter;
    // A PNG has pixels or nothing, a PDF points or nothing.
    const bool pdf = QString::fromLatin1(size.filter).endsWith("(*.pdf)");
    EXPECT_TRUE(pdf ? size.pixels.isEmpty() : size.points.isEmpty()) << size.filter;
  }
  EXPECT_EQ(&PictureSizeOf("BMP (*.bmp)"), &PictureSizes().front());
  EXPECT_EQ(PictureSizeOf("PNG 1920 x 1080 (*.png)").pixels, QSize(1920, 1080));
}

struct RatioCase {
  QSize pixels;
  double ratio;
};

// Laid out at most about 1600 x 1000: a large picture is drawn finer, a
// small one at one pixel a pixel.
TEST(PictureSize, RatioKeepsTheLayoutReadable) {
  const RatioCase cases[] = {
      {{615, 284}, 1.0}, {{1600, 900}, 1.0}, {{1920, 1080}, 1.2}, {{3840, 2160}, 2.4}, {{3508, 2480}, 2.48},
  };
  for (const RatioCase& c : cases) EXPECT_DOUBLE_EQ(PictureRatio(c.pixels), c.ratio) << c.pixels.width();
}

}  // namespace
}  // namespace vestrix::chart
