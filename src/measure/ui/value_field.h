#pragma once

#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vestrix::measure {

// A read-only field of the Display page: its text in its own colour on the
// window colour, in a thin raised bevel. Values change up to 66 times a
// second, so it paints itself: no style sheet, a repaint only when the text
// changes, and fixed geometry so that a new text never lays the page out.
// A paced field takes each new text at once but shows it only when told to
// (flush), so that its owner repaints at most once a frame.
//
// Numbers need no shaping: each character's glyph and advance are looked up
// once per font and the text is drawn as a glyph run. A text with a character
// the font lacks is laid out in full (font fallback), as a label would be.
class ValueField : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit ValueField(QWidget* parent = nullptr);

  // The latest text, shown or about to be.
  const QString& text() const;
  void setText(const QString& text);
  // A text made only when it is read or shown: values come 66 times a
  // second and most of them are never seen. invalidate() says the source
  // has a newer one.
  void setTextSource(std::function<QString()> source) { source_ = std::move(source); }
  void invalidate();
  // Paced: a new text waits for flush() (a paint of the whole field shows it too).
  void setPaced(bool paced) { paced_ = paced; }
  // Repaints what differs between the text shown and the latest; true if
  // anything did.
  bool flush();
  void setTextColour(const QColor& colour);

  // Paints the text the slow way, laid out in full: what the glyph run must
  // look like (kept for fallback and for the test that compares both).
  void setAlwaysLaidOut(bool laidOut);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Glyph {
    quint32 index = 0;
    qreal advance = 0;
  };
  // A glyph drawn at a fraction of a pixel in the pen's colour on nothing,
  // and where its image starts from the whole pixel.
  struct Sprite {
    QImage image;
    QPoint offset;
  };
  // The sprites of one font and colour, shared by every field that draws
  // in them: made once for the page's three large fields, not three times.
  struct SpriteSet {
    QHash<quint64, Sprite> sprites;               // per glyph and band of 64ths of a pixel
    std::optional<std::array<quint8, 64>> bands;  // of the font
  };
  // Enough for every character a number holds at every fraction it meets.
  static constexpr qsizetype kMaxSprites = 1024;

  QRect textRect() const;
  qreal lineTop(const QRect& area) const;
  // Where a change from one text to the other starts, in pixels from the left.
  int changedFrom(const QString& before, const QString& after);
  // Where a text's ink ends, in pixels from the left (the width if unknown).
  int textEnd(const QString& text);
  // Where the glyph at count starts; none if a character needs fallback.
  std::optional<qreal> advanceOf(const QString& text, qsizetype count);
  // dirty: what the paint covers; glyphs wholly outside it are not drawn.
  bool drawGlyphRun(QPainter& painter, const QRect& area, const QString& text, const QRect& dirty);
  void drawSprites(QPainter& painter, const QRect& dirty);
  Sprite makeSprite(quint32 glyph, int xFraction, int yFraction, const QColor& colour) const;
  std::array<quint8, 64> fractionBands() const;
  void drawLaidOut(QPainter& painter, const QRect& area, const QString& text);
  void fontChanged();
  std::optional<Glyph> glyphFor(char16_t c);
  qreal kerning(char16_t first, char16_t second);

  mutable QString text_;
  mutable bool stale_ = false;  // text_ is older than what source_ would make
  std::function<QString()> source_;
  QString shown_;        // what the screen holds (or will, once the posted repaint runs)
  QStaticText laidOut_;  // of shown_: laid out at most once per text, when first painted
  bool paced_ = false;
  QColor colour_;
  bool alwaysLaidOut_ = false;
  QRawFont rawFont_;                                // of the current font, taken when first needed
  QHash<char16_t, Glyph> glyphs_;                   // per character of the current font
  std::shared_ptr<QHash<quint32, qreal>> kerning_;  // per pair of characters of the current font
  QVector<quint32> runIndexes_;                     // kept between paints: no allocation per value
  QVector<QPointF> runPositions_;
  std::shared_ptr<SpriteSet> sprites_;  // of the current font, in spriteColour_
  QColor spriteColour_;
};

}  // namespace vestrix::measure
