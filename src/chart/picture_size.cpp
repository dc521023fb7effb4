/*
 * Holds the fixed list of save sizes offered in the save dialog, lists them as one filter string,
 * finds a size again from the chosen filter text, and works out the pixel ratio a sized picture is
 * drawn at.
 */
#include "chart/picture_size.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vestrix::chart {

namespace {

// A4 and Letter, landscape: in points, and in pixels at 300 dpi.
const std::array<PictureSize, 8> kSizes = {{
    {"PNG (*.png)", {}, {}},
    {"PNG 1920 x 1080 (*.png)", {1920, 1080}, {}},
    {"PNG 3840 x 2160 (*.png)", {3840, 2160}, {}},
    {"PNG A4, 300 dpi (*.png)", {3508, 2480}, {}},
    {"PNG Letter, 300 dpi (*.png)", {3300, 2550}, {}},
    {"PDF (*.pdf)", {}, {}},
    {"PDF A4 (*.pdf)", {}, {841.89, 595.28}},
    {"PDF Letter (*.pdf)", {}, {792, 612}},
}};

}  // namespace

std::span<const PictureSize> PictureSizes() { return kSizes; }

QString PictureFilters() {
  QStringList filters;
  for (const PictureSize& size : kSizes) filters << QString::fromLatin1(size.filter);
  return filters.join(QStringLiteral(";;"));
}

const PictureSize& PictureSizeOf(const QString& filter) {
  for (const PictureSize& size : kSizes) {
    if (filter == QLatin1String(size.filter)) return size;
  }
  return kSizes.front();
}

// The largest of 1 and the two ratios to 1600 x 1000: 3840 x 2160 gives max(1, 2.4, 2.16) = 2.4,
// and any picture no larger than 1600 x 1000 gives 1.
double PictureRatio(QSize pixels) { return std::max({1.0, pixels.width() / 1600.0, pixels.height() / 1000.0}); }

}  // namespace vestrix::chart
