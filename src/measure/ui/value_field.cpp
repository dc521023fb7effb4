#include "measure/ui/value_field.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vestrix::measure {

ValueField::ValueField(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: nothing behind it is drawn first
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
}

const QString& ValueField::text() const {
  if (stale_) {
    stale_ = false;
    if (source_) text_ = source_();
  }
  return text_;
}

void ValueField::setText(const QString& text) {
  stale_ = false;
  if (text == text_) return;
  text_ = text;
  if (!paced_) flush();
}

void ValueField::invalidate() {
  stale_ = true;
  if (!paced_) flush();
}

bool ValueField::flush() {
  const QString& latest = text();
  if (shown_ == latest) return false;
  // A new value mostly differs in its last digits: only from there on, to
  // the end of the longer text, is painted again.
  const int from = changedFrom(shown_, latest);
  const int to = std::max(textEnd(shown_), textEnd(latest));
  shown_ = latest;
  // Laid out only if it is painted that way: a field out of sight costs nothing.
  laidOut_.setText(shown_);
  update(QRect(from, 0, std::max(0, to - from), height()));
  return true;
}

int ValueField::changedFrom(const QString& before, const QString& after) {
  if (alwaysLaidOut_ || !rawFont_.isValid() || !isVisible()) return 0;
  qsizetype same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  // The glyph before the first change too: its kerning with the next one,
  // and ink that reaches past its advance, may change.
  const std::optional<qreal> x = advanceOf(before, std::max<qsizetype>(0, same - 1));
  // A bold glyph's ink can start a little left of its origin.
  return x ? std::max(0, static_cast<int>(*x) - 2) : 0;
}

int ValueField::textEnd(const QString& text) {
  if (alwaysLaidOut_ || !rawFont_.isValid() || !isVisible()) return width();
  const std::optional<qreal> x = advanceOf(text, text.size());
  // Ink may reach past the last glyph's advance (bold, a slanted stroke).
  const int overhang = font().pixelSize() > 0 ? font().pixelSize() / 4 + 2 : width();
  return x ? std::min(width(), static_cast<int>(std::ceil(*x)) + overhang) : width();
}

std::optional<qreal> ValueField::advanceOf(const QString& text, qsizetype count) {
  qreal x = textRect().left();
  for (qsizetype i = 0; i < count; ++i) {
    const std::optional<Glyph> glyph = glyphFor(text[i].unicode());
    if (!glyph || glyph->index == 0) return std::nullopt;
    x += glyph->advance;
    if (i + 1 < text.size()) x += kerning(text[i].unicode(), text[i + 1].unicode());
  }
  return x;
}

void ValueField::setAlwaysLaidOut(bool laidOut) {
  alwaysLaidOut_ = laidOut;
  update();
}

void ValueField::fontChanged() {
  laidOut_.setText(shown_);  // laid out anew in the new font
  rawFont_ = QRawFont();
  glyphs_.clear();
  kerning_.reset();
  sprites_.reset();
}

void ValueField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) fontChanged();
  QWidget::changeEvent(event);
}

QRect ValueField::textRect() const { return rect().adjusted(3, 1, -3, -1); }

void ValueField::setTextColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void ValueField::paintEvent(QPaintEvent* event) {
  // A paint of the whole field (exposed, grabbed) shows the latest text; a
  // part of it, what the rest of the field shows.
  const QString& text = event->region().contains(rect()) ? this->text() : shown_;
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().window());
  // The bevel: light above and left, mid below and right. One-pixel fills:
  // cheaper than pen lines, and the same pixels.
  const QColor light = palette().color(QPalette::Light);
  const QColor mid = palette().color(QPalette::Mid);
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), mid);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), mid);
  p.setPen(colour_.isValid() ? colour_ : palette().color(QPalette::WindowText));
  p.setFont(font());
  const QRect area = textRect();
  p.setClipRect(area);
  if (alwaysLaidOut_ || !drawGlyphRun(p, area, text, event->rect())) drawLaidOut(p, area, text);
}

// The line centred in the area by the font's height, as a label centres it,
// whatever the glyphs: dashes sit where the digits' middle will be.
qreal ValueField::lineTop(const QRect& area) const {
  const QFontMetricsF metrics(font());
  return area.top() + (area.height() - (metrics.ascent() + metrics.descent())) / 2;
}

// By value: a later lookup may grow the table and move what it holds.
std::optional<ValueField::Glyph> ValueField::glyphFor(char16_t c) {
  auto found = glyphs_.constFind(c);
  if (found != glyphs_.cend()) return *found;
  Glyph glyph;
  const QChar ch(c);
  int count = 1;
  if (ch.isSurrogate() || !rawFont_.glyphIndexesForChars(&ch, 1, &glyph.index, &count) || count != 1) {
    return std::nullopt;
  }
  QPointF advance;
  rawFont_.advancesForGlyphIndexes(&glyph.index, &advance, 1);
  glyph.advance = advance.x();
  glyphs_.insert(c, glyph);
  return glyph;
}

// The font's kerning of a pair, as the full layout applies it: what the pair
// takes laid out, less what its characters take alone. Once per pair and
// font, for all fields in that font: laying a pair out costs as much as
// painting a field.
qreal ValueField::kerning(char16_t first, char16_t second) {
  if (!kerning_) {
    static std::map<QString, std::shared_ptr<QHash<quint32, qreal>>> tables;  // few fonts: kept for good
    auto& table = tables[font().key()];
    const bool made = !table;
    if (made) table = std::make_shared<QHash<quint32, qreal>>();
    kerning_ = table;  // before the pairs below, which look it up
    if (made) {
      // Every pair a number can hold, at once: met one by one, a field
      // would lay pairs out for minutes after the start.
      const QString numbers = QStringLiteral("0123456789.,-");
      for (const QChar a : numbers) {
        for (const QChar b : numbers) kerning(a.unicode(), b.unicode());
      }
    }
  }
  const quint32 key = (quint32{first} << 16) | second;
  auto found = kerning_->constFind(key);
  if (found == kerning_->cend()) {
    const QFontMetricsF metrics(font());
    const QChar a(first);
    const QChar b(second);
    const std::optional<Glyph> left = glyphFor(first);
    const std::optional<Glyph> right = glyphFor(second);
    // A character without a glyph ends the run anyway.
    const qreal kern = left && right ? metrics.horizontalAdvance(QString(a) + b) - left->advance - right->advance : 0;
    found = kerning_->insert(key, kern);
  }
  return *found;
}

void ValueField::drawLaidOut(QPainter& p, const QRect& area, const QString& text) {
  p.drawStaticText(QPointF(area.left(), lineTop(area)), text == shown_ ? laidOut_ : QStaticText(text));
}

bool ValueField::drawGlyphRun(QPainter& p, const QRect& area, const QString& text, const QRect& dirty) {
  if (text.isEmpty()) return true;
  if (!rawFont_.isValid()) {
    rawFont_ = QRawFont::fromFont(font());
    if (!rawFont_.isValid()) return false;
  }
  runIndexes_.resize(text.size());
  runPositions_.resize(text.size());
  const qreal baseline = lineTop(area) + QFontMetricsF(font()).ascent();
  qreal x = area.left();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const std::optional<Glyph> glyph = glyphFor(text[i].unicode());
    // Glyph 0 is "missing": such a text needs font fallback.
    if (!glyph || glyph->index == 0) return false;
    runIndexes_[i] = glyph->index;
    runPositions_[i] = QPointF(x, baseline);
    x += glyph->advance;
    if (i + 1 < text.size()) x += kerning(text[i].unicode(), text[i + 1].unicode());
  }
  if (p.transform().isIdentity() && devicePixelRatioF() == 1) {
    drawSprites(p, dirty);
    return true;
  }
  QGlyphRun run;
  run.setRawFont(rawFont_);
  run.setGlyphIndexes(runIndexes_);
  run.setPositions(runPositions_);
  p.drawGlyphRun(QPointF(0, 0), run);
  return true;
}

// The glyphs of the run as images made once each: blending a glyph's
// coverage in the pen's colour costs several times what copying a ready
// image does, and a field is painted five times a second. The rasteriser
// places glyphs in 64ths of a pixel and draws the 64ths of a band alike, so
// an image per glyph and band drawn at the whole pixel gives the same pixels
// as drawing the glyph there.
void ValueField::drawSprites(QPainter& p, const QRect& dirty) {
  const QColor colour = p.pen().color();
  if (!sprites_ || colour != spriteColour_) {
    // Few fonts and colours: kept for good, each set bounded below.
    static std::map<std::pair<QString, QRgb>, std::shared_ptr<SpriteSet>> sets;
    auto& set = sets[{font().key(), colour.rgba()}];
    if (!set) set = std::make_shared<SpriteSet>();
    sprites_ = set;
    spriteColour_ = colour;
  }
  if (sprites_->sprites.size() > kMaxSprites) sprites_->sprites.clear();
  if (!sprites_->bands) sprites_->bands = fractionBands();
  const std::array<quint8, 64>& bands = *sprites_->bands;
  for (qsizetype i = 0; i < runIndexes_.size(); ++i) {
    const int x = qRound(runPositions_[i].x() * 64);
    const int y = qRound(runPositions_[i].y() * 64);
    const int band = bands[x & 63];
    const quint64 key = (quint64{runIndexes_[i]} << 16) | (band << 8) | (y & 63);
    auto found = sprites_->sprites.constFind(key);
    if (found == sprites_->sprites.cend()) {
      found = sprites_->sprites.insert(key, makeSprite(runIndexes_[i], band, y & 63, colour));
    }
    // An arithmetic shift: the whole pixel at or left of the position.
    const QPoint at((x >> 6) + found->offset.x(), (y >> 6) + found->offset.y());
    // Mostly only the last digits are repainted: the glyphs before them
    // would be clipped away whole, yet cost as much to hand over.
    if (dirty.intersects(QRect(at, found->image.size()))) p.drawImage(at, found->image);
  }
}

// Which 64ths of a pixel the rasteriser draws alike, seen on one glyph: each
// 64th maps to the first of those that look as it does (every 64th its own
// if none do).
std::array<quint8, 64> ValueField::fractionBands() const {
  std::array<quint8, 64> bands{};
  for (int f = 0; f < 64; ++f) bands[f] = static_cast<quint8>(f);
  const QVector<quint32> glyph = rawFont_.glyphIndexesForString(QStringLiteral("8"));
  if (glyph.size() != 1) return bands;
  std::vector<Sprite> seen;
  for (int f = 0; f < 64; ++f) {
    seen.push_back(makeSprite(glyph[0], f, 0, Qt::black));
    for (int g = 0; g < f; ++g) {
      if (seen[g].offset == seen[f].offset && seen[g].image == seen[f].image) {
        bands[f] = bands[g];
        break;
      }
    }
  }
  return bands;
}

ValueField::Sprite ValueField::makeSprite(quint32 glyph, int xFraction, int yFraction, const QColor& colour) const {
  const QPointF origin(xFraction / 64.0, yFraction / 64.0);
  // The glyph's ink, and a margin for what antialiasing adds around it.
  const QRect box = rawFont_.boundingRect(glyph).translated(origin).toAlignedRect().adjusted(-2, -2, 2, 2);
  Sprite sprite{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
  sprite.image.fill(Qt::transparent);
  QPainter painter(&sprite.image);
  painter.setPen(colour);
  QGlyphRun run;
  run.setRawFont(rawFont_);
  run.setGlyphIndexes({glyph});
  run.setPositions({origin - QPointF(box.topLeft())});
  painter.drawGlyphRun(QPointF(0, 0), run);
  return sprite;
}

}  // namespace vestrix::measure
