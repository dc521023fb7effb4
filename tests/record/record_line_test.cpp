/*
 * Checks the exact bytes RecordHeader and RecordFields produce from one fixed sample and clock,
 * under several column choices and decimal separators. It also checks when RecordFileName adds an
 * extension and when it keeps the one given.
 */
#include "record/record_line.h"

#include "record/record_file.h"

#include <gtest/gtest.h>

namespace vestrix::record {
namespace {

// In the record this clock is written as "9-1-2015;14:5:9:37": day-month-year, then time parts
// without zero padding.
const ClockReading kClock{2015, 1, 9, 14, 5, 9, 37};

// The values show each format: tensValue in exponent form (1.2345679E08), the counter with two
// decimals (1234.50), and the analog value rounded to two decimals (-0.125 gives -0.13).
protocol::MeasurementSample Sample() {
  protocol::MeasurementSample s;
  s.tensValue = 123456789.0f;
  s.counterValue = 1234.5f;
  s.analogValue = -0.125f;
  s.relay1 = 1;
  s.relay2 = 0;
  return s;
}

// The flags follow the header order of kAll: Date, Time, No., Tensometr, Enkoder, 0-10V, OUT1,
// OUT2.
constexpr ColumnChoice kDefault = {true, true, true, false, true, false, false, false};
constexpr ColumnChoice kAll = {true, true, true, true, true, true, true, true};
// With no column chosen, both the header and the record are a bare CR LF.
constexpr ColumnChoice kNone = {};

struct LineCase {
  const char* name;
  ColumnChoice columns;
  char separator;
  int number;
  QByteArray header;
  QByteArray record;
};

// gtest prints only the case name, not the QByteArray fields.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, AreExactBytes) {
  const LineCase& c = GetParam();
  EXPECT_EQ(RecordHeader(c.columns), c.header);
  // The separator replaces '.' only inside numbers; ';' stays the field separator, as in the
  // "comma" case.
  EXPECT_EQ(RecordFields(Sample(), c.columns, kClock, c.number, QLatin1Char(c.separator)), c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    ::testing::Values(LineCase{"defaults", kDefault, '.', 0, "Date;Time;No.;Enkoder;\r\n",
                               "9-1-2015;14:5:9:37;0;1234.50;\r\n"},
                      LineCase{"all", kAll, '.', 17, "Date;Time;No.;Tensometr;Enkoder;0-10V;OUT1;OUT2;\r\n",
                               "9-1-2015;14:5:9:37;17;1.2345679E08;1234.50;-0.13;1;0;\r\n"},
                      LineCase{"none", kNone, '.', 3, "\r\n", "\r\n"},
                      LineCase{"comma", kAll, ',', 2, "Date;Time;No.;Tensometr;Enkoder;0-10V;OUT1;OUT2;\r\n",
                               "9-1-2015;14:5:9:37;2;1,2345679E08;1234,50;-0,13;1;0;\r\n"},
                      LineCase{"relays_only",
                               {false, false, false, false, false, false, true, true},
                               '.',
                               0,
                               "OUT1;OUT2;\r\n",
                               "1;0;\r\n"}));

// ".csv" is added unless the last path part already ends in lowercase ".csv" or ".txt". "DATA.CSV"
// still gains ".csv", and dots in folder names are ignored. The second argument gives the
// extension to add.
TEST(RecordFileName, KeepsTheExtensionsTheDialogOffers) {
  EXPECT_EQ(RecordFileName("log"), "log.csv");
  // The dialog offers TXT too: its extension is kept, and given when chosen.
  EXPECT_EQ(RecordFileName("log.txt"), "log.txt");
  EXPECT_EQ(RecordFileName("log", ".txt"), "log.txt");
  EXPECT_EQ(RecordFileName("log.csv", ".txt"), "log.csv");
  EXPECT_EQ(RecordFileName("DATA.CSV"), "DATA.CSV.csv");
  EXPECT_EQ(RecordFileName("report.csv"), "report.csv");
  EXPECT_EQ(RecordFileName("/home/u/run.2026/data"), "/home/u/run.2026/data.csv");
  EXPECT_EQ(RecordFileName("C:\\runs.old\\data"), "C:\\runs.old\\data.csv");
  EXPECT_EQ(RecordFileName("/home/u/run.txt/data"), "/home/u/run.txt/data.csv");
}

}  // namespace
}  // namespace vestrix::record
