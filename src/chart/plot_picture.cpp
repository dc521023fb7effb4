#include "chart/plot_picture.h"

#include "chart/picture_size.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include <cmath>

namespace vestrix::chart {

namespace {

constexpr int kMargin = 6;

int HeaderHeight(const QFontMetrics& metrics) { return kMargin + metrics.height() * 2 + kMargin; }

// The view laid out at another size while it is drawn, then given back its
// own (all before the event loop runs again: the screen never shows it).
class LaidOutAt {
 public:
  LaidOutAt(QWidget& view, QSize size) : view_(view), own_(view.size()) {
    if (size.isValid() && size != own_) view_.resize(size.expandedTo(QSize(50, 50)));
  }
  ~LaidOutAt() {
    if (view_.size() != own_) view_.resize(own_);
  }
  LaidOutAt(const LaidOutAt&) = delete;
  LaidOutAt& operator=(const LaidOutAt&) = delete;

 private:
  QWidget& view_;
  QSize own_;
};

// The picture's size in the view's own pixels: the view and its header; or,
// given the whole, the view the rest of it.
QSize PictureOf(const QWidget& view) {
  return QSize(view.width(), view.height() + HeaderHeight(QFontMetrics(view.font())));
}
QSize ViewIn(const QWidget& view, QSize picture) {
  return QSize(picture.width(), picture.height() - HeaderHeight(QFontMetrics(view.font())));
}

// Draws the header and the view into a painter whose device is the
// picture's size, in the view's own pixels.
void Paint(QPainter& painter, QWidget& view, const PictureTexts& texts) {
  painter.setFont(view.font());
  const QFontMetrics metrics = painter.fontMetrics();
  const QSize size = PictureOf(view);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  int y = kMargin + metrics.ascent();
  painter.setPen(Qt::black);
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(kMargin, y, texts.title);
  painter.setFont(view.font());
  painter.drawText(size.width() - kMargin - metrics.horizontalAdvance(texts.date), y, texts.date);
  y += metrics.height();
  int x = kMargin;
  for (const auto& [name, colour] : texts.legend) {
    painter.fillRect(QRect(x, y - metrics.ascent() / 2 - 1, 14, 3), colour);
    x += 18;
    painter.setPen(colour);
    painter.drawText(x, y, name);
    x += metrics.horizontalAdvance(name) + 14;
  }
  view.render(&painter, QPoint(0, HeaderHeight(metrics)), QRegion(), QWidget::DrawChildren);
}

}  // namespace

QImage PictureImage(QWidget& view, const PictureTexts& texts, QSize pixels) {
  if (pixels.isEmpty()) {
    const qreal ratio = view.devicePixelRatioF();
    QImage image(PictureOf(view) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);  // as sharp as the screen shows it
    QPainter painter(&image);
    Paint(painter, view, texts);
    return image;
  }
  const double ratio = PictureRatio(pixels);
  const QSize logical(static_cast<int>(std::lround(pixels.width() / ratio)),
                      static_cast<int>(std::lround(pixels.height() / ratio)));
  const LaidOutAt laidOut(view, ViewIn(view, logical));
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(Qt::white);  // what rounding leaves at an edge
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  Paint(painter, view, texts);
  return image;
}

QByteArray PicturePng(QWidget& view, const PictureTexts& texts, QSize pixels) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  PictureImage(view, texts, pixels).save(&buffer, "PNG");
  return png;
}

QByteArray PicturePdf(QWidget& view, const PictureTexts& texts, QSizeF points) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  const QSize page = points.isEmpty() ? PictureOf(view) : points.toSize();
  const LaidOutAt laidOut(view, points.isEmpty() ? QSize() : ViewIn(view, page));
  {
    QPdfWriter writer(&buffer);
    // One point a pixel: the page is the picture.
    writer.setResolution(72);
    writer.setPageSize(points.isEmpty() ? QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch)
                                        : QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(texts.title);
    writer.setCreator(QStringLiteral("VESTRIX PC"));
    QPainter painter(&writer);
    Paint(painter, view, texts);
  }
  return pdf;
}

}  // namespace vestrix::chart
