// The Display page's force field repainted with a new value each time, as
// ten times a second on the page: value_field_repaint_us with its glyphs
// drawn from images made once; baseline: the same field with its text laid
// out and drawn as a label draws it.
#include "bench_util.h"
#include "measure/ui/value_field.h"
#include "protocol/format_fixed.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace vestrix;

namespace {

// Microseconds per repaint of the whole field, over values that change as
// a slowly pulled load does (every digit in turn).
double RepaintMicros(measure::ValueField& field, int n) {
  QImage image(field.size(), QImage::Format_RGB32);
  const auto start = bench::Clock::now();
  for (int i = 0; i < n; ++i) {
    field.setText(protocol::FormatFixed(500 + 400 * std::sin(i / 50.0) + i % 7 / 7.0, 15, 4, QLatin1Char('.')));
    field.render(&image);
  }
  return bench::MicrosSince(start) / n;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ui::LoadApplicationFonts();
  measure::ValueField field;
  QFont font(QStringLiteral("Tahoma"));
  font.setBold(true);
  font.setPixelSize(60);
  field.setFont(font);
  field.setTextColour(QColor(0, 128, 0));
  field.resize(489, 75);
  field.show();
  for (const bool laidOut : {true, false}) {
    field.setAlwaysLaidOut(laidOut);
    RepaintMicros(field, 2000);  // warm: glyphs, kerning and images made
    bench::Print(laidOut ? "value_field_repaint_laid_out_us" : "value_field_repaint_us", RepaintMicros(field, 5000),
                 "us");
  }
  return 0;
}
