#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <span>

namespace vestrix::chart {

// A size a picture can be saved at, offered as a filter of the save dialog:
// the view's own (nothing set), a number of pixels (PNG) or a page in
// points (PDF), always landscape.
struct PictureSize {
  const char* filter;  // "PNG 1920 x 1080 (*.png)"
  QSize pixels;        // PNG; empty: the view's own
  QSizeF points;       // PDF; empty: the view's own
};

std::span<const PictureSize> PictureSizes();
// The filters, joined for the save dialog, the view's own size first.
QString PictureFilters();
// The size of a filter; the first (the view's own PNG) for an unknown one.
const PictureSize& PictureSizeOf(const QString& filter);

// The pixel ratio a picture of so many pixels is drawn at: the view is laid
// out at the size divided by it (at most about 1600 x 1000, so that text and
// lines keep their proportions) and drawn at full resolution, never scaled.
double PictureRatio(QSize pixels);

}  // namespace vestrix::chart
