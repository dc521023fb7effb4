#include "measure/ui/display_page.h"

#include "measure/display_texts.h"
#include "measure/ui/value_field.h"
#include "protocol/message_codes.h"

#include "support/samples.h"
#include "support/window_fixture.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace vestrix::measure {
namespace {

using testing::ScriptedSample;

TEST(DisplayTexts, FollowTheFieldRules) {
  const DisplayTexts point = FormatSample(ScriptedSample(), QLatin1Char('.'));
  EXPECT_EQ(point[Quantity::Date], "9-1-2015");
  EXPECT_EQ(point[Quantity::Time], "14:5:9");
  EXPECT_EQ(point[Quantity::Tens], "12.5000");
  EXPECT_EQ(point[Quantity::Counter], "0.0000");
  EXPECT_EQ(point[Quantity::Analog], "1234.5679");
  EXPECT_EQ(point[Quantity::Min], "-7.1250");
  EXPECT_EQ(point[Quantity::Max], "99999.0000");
  EXPECT_EQ(point[Quantity::Out1], "HIGH");
  EXPECT_EQ(point[Quantity::Out2], "LOW");
  EXPECT_EQ(FormatSample(ScriptedSample(), QLatin1Char(','))[Quantity::Tens], "12,5000");
  protocol::MeasurementSample zeroMonth = ScriptedSample();
  zeroMonth.month = 0;
  EXPECT_EQ(FormatSample(zeroMonth, QLatin1Char('.'))[Quantity::Date], "9-0-2015");
}

class DisplayPageOnWindow : public testing::WindowFixture {
 protected:
  // A report as the instrument's reader hands it over.
  void deliver(const protocol::MeasurementSample& s) {
    const auto message = protocol::EncodeMeasurement(s);
    ASSERT_FALSE(window->deviceLines().empty());
    window->HandleDeviceReport(*window->deviceLines()[0].device, 1, message.data(),
                               static_cast<std::uint16_t>(message.size()));
  }
  QString field(const char* name) const { return window->findChild<measure::ValueField*>(name)->text(); }
  // The window started and on screen.
  bool startShown() {
    start();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
  }
  // What a full repaint of the field gives.
  static QImage FullPaint(ValueField* field) { return field->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What the window on screen holds where the field is.
  QImage onScreen(ValueField* field) const {
    const QPoint at = field->mapTo(window.get(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), field->width(), field->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The texts of a page without a measurement, but for the force's.
  static DisplayTexts WithForce(const QString& force) {
    DisplayTexts texts;
    for (const QuantityRow& row : Quantities()) texts.texts[static_cast<std::size_t>(row.quantity)] = kNoValue;
    texts.texts[static_cast<std::size_t>(Quantity::Tens)] = force;
    return texts;
  }
};

TEST_F(DisplayPageOnWindow, ShowsNoValueUntilTheFirstMeasurement) {
  start();
  for (const char* name :
       {"DateLabel", "TimeLabel", "TensLabel", "EncLabel", "ULabel", "MinLabel", "MaxLabel", "Pk1Label", "Pk2Label"}) {
    EXPECT_EQ(field(name), "-------------") << name;
  }
  auto* reset = window->findChild<QPushButton*>("BitBtn4");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->text(), "Reset (MIN, MAX)");
  EXPECT_EQ(reset->geometry(), QRect(440, 355, 154, 102));
  EXPECT_EQ(window->findChild<measure::ValueField*>("TensLabel")->geometry(), QRect(105, 93, 489, 75));
  reset->click();  // not connected: sends nothing, shows nothing
  EXPECT_EQ(panel(0), "");
}

struct SeparatorCase {
  char separator;
  const char* tens;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.separator; }

class Separator : public DisplayPageOnWindow, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(Separator, ScriptedSampleOnThePage) {
  bus.plug(testing::DeviceSpec(u"Keyboard"));
  start();
  window->setDecimalSeparator(QLatin1Char(GetParam().separator));
  window->TabSheet5->show();  // the page is updated whichever page shows
  deliver(ScriptedSample());
  EXPECT_EQ(field("DateLabel"), "9-1-2015");
  EXPECT_EQ(field("TimeLabel"), "14:5:9");
  EXPECT_EQ(field("TensLabel"), GetParam().tens);
  EXPECT_EQ(field("EncLabel"), "0" + QString(QLatin1Char(GetParam().separator)) + "0000");
  EXPECT_EQ(field("Pk1Label"), "HIGH");
  EXPECT_EQ(field("Pk2Label"), "LOW");
  EXPECT_EQ(window->latestSample().year, 2015);
}

INSTANTIATE_TEST_SUITE_P(Cases, Separator,
                         ::testing::Values(SeparatorCase{'.', "12.5000"}, SeparatorCase{',', "12,5000"}));

// The fields draw numbers as glyph runs without laying them out, from images
// made once per glyph and fraction of a pixel; they must look as the fully
// laid-out text does: same glyphs, same place, bold shown, at every fraction
// a mix of narrow and wide characters puts them.
TEST_F(DisplayPageOnWindow, GlyphRunsLookAsLaidOutText) {
  bus.plug(testing::DeviceSpec(u"Keyboard"));
  start();
  window->setDecimalSeparator(QLatin1Char(','));
  deliver(ScriptedSample());
  for (ValueField* f : window->findChildren<ValueField*>()) {
    for (const QString& text : {f->text(), QStringLiteral("-1234,5679"), QStringLiteral("Łódź ąę"),
                                QStringLiteral("AVAV 7,1"), QStringLiteral("1,21-3,4-56,7890,1,0"), QString()}) {
      f->setText(text);
      f->setAlwaysLaidOut(true);
      const QImage laidOut = f->grab().toImage();
      f->setAlwaysLaidOut(false);
      const QImage run = f->grab().toImage();
      ASSERT_EQ(laidOut.size(), run.size());
      int differing = 0;
      int worst = 0;
      for (int y = 0; y < run.height(); ++y) {
        for (int x = 0; x < run.width(); ++x) {
          const QColor a = laidOut.pixelColor(x, y);
          const QColor b = run.pixelColor(x, y);
          const int d =
              std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
          differing += d > 0;
          worst = std::max(worst, d);
        }
      }
      EXPECT_EQ(differing, 0) << f->objectName().toStdString() << " '" << text.toStdString() << "' worst " << worst;
    }
  }
}

// A new value repaints only from its first changed character to the end of
// the longer text, at the page's next frame; what the screen then holds
// must be what a full repaint gives.
TEST_F(DisplayPageOnWindow, PartialRepaintsLeaveTheFieldAsAFullPaint) {
  ASSERT_TRUE(startShown());
  DisplayPage* page = window->TabSheet1;
  ValueField* field = page->tensField();
  const QStringList values = {"783.5630", "783.5712", "783.4712", "-83.4712", "1783.4712", "9.1",
                              "9.1000",   "17.1111",  "71.1111",  "AVAV",     "AV",        "-------------"};
  for (const QString& value : values) {
    page->show(WithForce(value));
    ASSERT_EQ(field->text(), value);  // the text follows at once; only the painting waits
    const QImage full = FullPaint(field);
    // The repaint is posted: the screen holds the full paint once it has run.
    EXPECT_TRUE(testing::PumpUntil([&] { return onScreen(field) == full; })) << value.toStdString();
  }
}

// A field's text is made when it is read, from the latest measurement: what
// came in between, unread, never shows through.
TEST_F(DisplayPageOnWindow, TextsFollowTheLatestMeasurementUnread) {
  start();  // never shown: nothing is painted, nothing read but here
  DisplayPage* page = window->TabSheet1;
  protocol::MeasurementSample s = ScriptedSample();
  page->show(s, QLatin1Char('.'));
  s.tensValue = 13.25f;
  page->show(s, QLatin1Char('.'));
  s.tensValue = 14.5f;
  page->show(s, QLatin1Char('.'));
  EXPECT_EQ(page->tensField()->text(), "14.5000");
  EXPECT_EQ(page->field(Quantity::Min)->text(), "-7.1250");
  page->show(s, QLatin1Char(','));  // the same values in another separator
  EXPECT_EQ(page->tensField()->text(), "14,5000");
  EXPECT_EQ(page->field(Quantity::Min)->text(), "-7,1250");
  page->show(WithForce(kNoValue));  // offline
  EXPECT_EQ(page->field(Quantity::Min)->text(), kNoValue);
  page->show(s, QLatin1Char(','));  // the same measurement again, after the texts
  EXPECT_EQ(page->tensField()->text(), "14,5000");
  EXPECT_EQ(page->field(Quantity::Min)->text(), "-7,1250");
  s.second = 10;
  page->show(s, QLatin1Char(','));
  EXPECT_EQ(page->field(Quantity::Time)->text(), "14:5:10");
}

// Out of sight the page paints nothing; brought back, it shows the latest
// texts, not the ones it last painted.
TEST_F(DisplayPageOnWindow, APageBroughtBackShowsTheLatestTexts) {
  ASSERT_TRUE(startShown());
  DisplayPage* page = window->TabSheet1;
  window->PageControl1->setCurrentIndex(1);
  ASSERT_FALSE(page->isVisible());
  page->show(WithForce(QStringLiteral("4321.0000")));
  window->PageControl1->setCurrentWidget(page);
  ValueField* field = page->tensField();
  const QImage full = FullPaint(field);
  EXPECT_TRUE(testing::PumpUntil([&] { return onScreen(field) == full; }));
}

// The frame clock runs while the values change and stops at the first frame
// that brings nothing new; a new value starts it again, and it paints that
// value.
TEST_F(DisplayPageOnWindow, TheFrameClockStopsWhenTheValuesStandStill) {
  ASSERT_TRUE(startShown());
  DisplayPage* page = window->TabSheet1;
  ValueField* field = page->tensField();
  for (const QString& value : {QStringLiteral("1.0000"), QStringLiteral("2.0000")}) {
    page->show(WithForce(value));
    EXPECT_TRUE(page->framing());
    const QImage full = FullPaint(field);
    EXPECT_TRUE(testing::PumpUntil([&] { return onScreen(field) == full && !page->framing(); })) << value.toStdString();
  }
}

}  // namespace
}  // namespace vestrix::measure
