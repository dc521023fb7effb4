/*
 * Builds the text of a semicolon-separated record file: a header line naming the ticked columns,
 * and one record line per measurement, each ending in CR LF. Measured columns take their names and
 * settings keys from the table of quantities. The date, time and number columns, which
 * ColumnQuantity maps to none, take them from local arrays. Both RecordHeader and RecordFields
 * walk the columns in Column order, so each field lands under its name. RecordFields appends every
 * field into one buffer through a shared lambda that skips unticked columns.
 */
#include "record/record_line.h"

#include "measure/quantity_table.h"
#include "protocol/format_fixed.h"

#include <charconv>
#include <optional>

namespace vestrix::record {

namespace {

// The columns of the PC's clock and the record number; the others are
// measured quantities, whose headers the table of quantities gives.
constexpr const char* kOwnHeaders[] = {"Date", "Time", "No."};
// Both arrays are indexed by the Column's value and hold only three entries. This works because
// Date, Time and Number are the first three Column values and the only ones without a quantity.
constexpr const char* kOwnSettingsKeys[] = {"SaveDate", "SaveTime", "SaveDataCnt"};

bool Ticked(const ColumnChoice& columns, Column c) { return columns[static_cast<int>(c)]; }

// Appended in place: a record is built for every measurement.
void AppendNumber(QByteArray& line, int n) {
  // Sixteen chars hold any 32-bit int in decimal, sign included, so to_chars cannot run out of
  // room and its ptr marks the end of the digits.
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  line.append(digits, end.ptr - digits);
}

// Formatting is left to protocol::FormatFixed; its QString result is converted to UTF-8 before it
// is appended.
void AppendValue(QByteArray& line, double value, int precision, int decimals, QChar separator) {
  line += protocol::FormatFixed(value, precision, decimals, separator).toUtf8();
}

// The fields are not zero-padded: day 9, month 1 and year 2015 give 9-1-2015.
void AppendDate(QByteArray& line, const ClockReading& c) {
  AppendNumber(line, c.day);
  line += '-';
  AppendNumber(line, c.month);
  line += '-';
  AppendNumber(line, c.year);
}

// Unpadded and colon-separated, milliseconds included: 14, 5, 9 and 37 give 14:5:9:37.
void AppendTime(QByteArray& line, const ClockReading& c) {
  AppendNumber(line, c.hour);
  line += ':';
  AppendNumber(line, c.minute);
  line += ':';
  AppendNumber(line, c.second);
  line += ':';
  AppendNumber(line, c.millisecond);
}

}  // namespace

QByteArray DateText(const ClockReading& c) {
  QByteArray text;
  AppendDate(text, c);
  return text;
}

QByteArray TimeText(const ClockReading& c) {
  QByteArray text;
  AppendTime(text, c);
  return text;
}

const char* ColumnHeader(Column column) {
  const std::optional<measure::Quantity> q = ColumnQuantity(column);
  return q ? measure::RowOf(*q).recordHeader : kOwnHeaders[static_cast<int>(column)];
}

const char* ColumnSettingsKey(Column column) {
  const std::optional<measure::Quantity> q = ColumnQuantity(column);
  return q ? measure::RowOf(*q).settingsKey : kOwnSettingsKeys[static_cast<int>(column)];
}

// Every ticked column, the last one included, gets a trailing ';', the same as in RecordFields.
// With no column ticked, the header is just CR LF.
QByteArray RecordHeader(const ColumnChoice& columns) {
  QByteArray line;
  for (int c = 0; c < kColumnCount; ++c) {
    if (columns[c]) line += QByteArray(ColumnHeader(static_cast<Column>(c))) + ';';
  }
  return line + "\r\n";
}

QByteArray RecordFields(const protocol::MeasurementSample& s, const ColumnChoice& columns, const ClockReading& clock,
                        int recordNumber, QChar separator) {
  QByteArray line;
  // Reserving room up front spares repeated growth while the fields are appended.
  line.reserve(128);
  // Each ticked column's field, followed by ";".
  const auto field = [&](Column c, const auto& append) {
    if (!Ticked(columns, c)) return;
    append();
    line += ';';
  };
  field(Column::Date, [&] { AppendDate(line, clock); });
  field(Column::Time, [&] { AppendTime(line, clock); });
  field(Column::Number, [&] { AppendNumber(line, recordNumber); });
  // The measured values: two decimals, the relays as 0 or 1.
  for (int k = 0; k < kColumnCount; ++k) {
    const auto c = static_cast<Column>(k);
    const std::optional<measure::Quantity> quantity = ColumnQuantity(c);
    // Date, Time and Number have no quantity and were written above.
    if (!quantity) continue;
    const measure::QuantityRow& row = measure::RowOf(*quantity);
    const bool relay = row.text == measure::TextRule::Relay;
    // Relays get precision 1 and no decimals, other values precision 8 and two decimals. The
    // separator is the caller's, so it follows the user's decimal setting.
    field(c, [&] { AppendValue(line, row.value(s), relay ? 1 : 8, relay ? 0 : 2, separator); });
  }
  line += "\r\n";
  return line;
}

}  // namespace vestrix::record
