#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace vestrix::chart {

// What a saved picture of the plot says above it: what it shows (the file
// under review, or live), when it was made, and the series in their colours.
struct PictureTexts {
  QString title;
  QString date;
  std::vector<std::pair<QString, QColor>> legend;
};

// A view (the plot, the overlay, the statistics) as a picture of its own:
// the title and date, the legend, then the view as it stands (its axes and
// their titles with it). At the view's own size, at the screen's pixel
// ratio; or at so many pixels, the view laid out anew for that size (see
// PictureRatio) and drawn at it, then given back its own size.
QImage PictureImage(QWidget& view, const PictureTexts& texts, QSize pixels = {});
QByteArray PicturePng(QWidget& view, const PictureTexts& texts, QSize pixels = {});
// The same as a vector PDF, one page: the picture's own size, or a page of
// so many points that the view is laid out to fill.
QByteArray PicturePdf(QWidget& view, const PictureTexts& texts, QSizeF points = {});

}  // namespace vestrix::chart
