/*
 * Checks the formatters behind watch output directly, without running a command. Text, JSON and
 * line-protocol lines are built from testing::ScriptedSample, some with minimum or maximum made
 * non-finite, and compared with exact text or parsed fields. Format names are also parsed.
 */
#include "cli/watch_format.h"

#include "capture/results_file.h"
#include "clock/iso_time.h"

#include "support/samples.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace vestrix::cli {
namespace {

TEST(WatchFormat, TextIsTheDisplayPagesTexts) {
  // The second argument is the decimal separator: a comma turns 12.5 into 12,5000, and values keep
  // four decimals.
  EXPECT_EQ(TextLine(testing::ScriptedSample(), QLatin1Char(',')),
            "9-1-2015 14:5:9  tens 12,5000  enc 0,0000  adc 1234,5679  min -7,1250  max 99999,0000  out1 HIGH  "
            "out2 LOW");
}

TEST(WatchFormat, JsonCarriesTheValuesExactlyAndNullForWhatIsNotANumber) {
  protocol::MeasurementSample s = testing::ScriptedSample();
  s.minValue = std::numeric_limits<float>::quiet_NaN();
  s.maxValue = -std::numeric_limits<float>::infinity();
  // The extra fields are the sequence number, a device path with backslashes and quotes that must
  // be escaped, the PC's time in ms, and false for local time.
  const std::string line = JsonLine(s, {41, "\\\\?\\hid#vid_\"x\"", 1796900000123, false});
  QJsonParseError error{};
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
  EXPECT_EQ(o["schema"].toInt(), 1);
  EXPECT_EQ(o["seq"].toInteger(), 41);
  EXPECT_EQ(o["device"].toString(), "\\\\?\\hid#vid_\"x\"");  // a Windows path, escaped
  // The PC's time with the zone's offset: the same instant wherever it is read.
  EXPECT_EQ(o["time"].toString(), QString::fromUtf8(clock::IsoText(1796900000123)));
  // Parsing the written time back gives the same instant, whatever the zone offset.
  EXPECT_EQ(QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs).toMSecsSinceEpoch(), 1796900000123);
  EXPECT_EQ(o["unix_ms"].toInteger(), 1796900000123);
  EXPECT_EQ(o["device_time"].toString(), "2015-01-09T14:05:09");
  EXPECT_EQ(static_cast<float>(o["tens"].toDouble()), 12.5f);
  // Compared as floats, the JSON keeps the sent value rather than the four places of the text
  // line.
  EXPECT_EQ(static_cast<float>(o["adc"].toDouble()), 1234.56789f);  // the float as sent, not rounded to 4 places
  EXPECT_EQ(static_cast<float>(o["enc"].toDouble()), -0.00004f);
  // NaN and negative infinity are written as null, since JSON has no number for them.
  EXPECT_TRUE(o["min"].isNull());
  EXPECT_TRUE(o["max"].isNull());
  EXPECT_EQ(o["out1"].toInt(), 1);
  EXPECT_EQ(o["out2"].toInt(), 0);
}

TEST(WatchFormat, JsonTimeInUtcWhenAsked) {
  // With true as the last field, the time is written in UTC and ends in Z.
  const std::string line = JsonLine(testing::ScriptedSample(), {0, "sim:hidraw1", 1796900000123, true});
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
  EXPECT_EQ(o["time"].toString(), "2026-12-10T10:53:20.123Z");
}

TEST(WatchFormat, InfluxIsOnePointWithTagFieldsAndNanoseconds) {
  protocol::MeasurementSample s = testing::ScriptedSample();
  // Infinite max is left out of the line, while min stays. Outputs get the integer suffix i, and
  // the time is 1796900000123 ms times 10^6 in ns.
  s.maxValue = std::numeric_limits<float>::infinity();
  EXPECT_EQ(InfluxLine(s, "/dev/hidraw3", 1796900000123000000),
            "vestrix,device=/dev/hidraw3 tens=12.5,enc=-4e-05,adc=1234.5679,min=-7.125,out1=1i,out2=0i "
            "1796900000123000000");
  // An empty device drops the tag, so the measurement name is followed directly by a space.
  EXPECT_EQ(InfluxLine(s, "", 1).substr(0, 13), "vestrix tens=");
  // Space, comma and equals get a backslash; a newline becomes an underscore.
  EXPECT_EQ(EscapeInfluxTag("a b,c=d\ne"), "a\\ b\\,c\\=d_e");
}

TEST(WatchFormat, NamesOfTheFormats) {
  EXPECT_EQ(ParseWatchFormat("text"), WatchFormat::Text);
  EXPECT_EQ(ParseWatchFormat("json"), WatchFormat::Json);
  EXPECT_EQ(ParseWatchFormat("csv"), WatchFormat::Csv);
  EXPECT_EQ(ParseWatchFormat("influx"), WatchFormat::Influx);
  // Names match case-sensitively, so "JSON" is rejected.
  EXPECT_FALSE(ParseWatchFormat("JSON"));
}

}  // namespace
}  // namespace vestrix::cli
