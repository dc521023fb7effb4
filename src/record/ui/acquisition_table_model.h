#pragma once

#include "measure/quantity_table.h"
#include "protocol/measurement_sample.h"

#include <QAbstractTableModel>
#include <QChar>
#include <QTimer>

#include <array>
#include <cstdint>
#include <vector>

namespace vestrix::record {

// The rows of the acquisition table. A row keeps only the sample's values
// (20 bytes); its texts are made when a cell is painted, so a run that lasts
// a day at full rate costs megabytes, not gigabytes. After a reset the
// table shows one blank row, which the first record fills.
// Rows come at the poll's rate but are told to the views once a frame, all
// together, and only while the table is in sight: with the Qt the Windows
// program is built with, an insertion into a table out of sight costs in
// proportion to the rows it has (a million took minutes under wine).
class AcquisitionTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The instrument's date and time, then each quantity the record file has
  // a column for, in the table of quantities' order: its values, its relays.
  static constexpr int kValues = measure::RecordedCount(measure::TextRule::Value);
  static constexpr int kRelays = measure::RecordedCount(measure::TextRule::Relay);
  static constexpr int kColumns = 2 + kValues + kRelays;
  static constexpr int kFrameMs = 16;

  struct Row {
    std::array<float, kValues> values;
    std::uint16_t year;
    std::uint8_t month, day, hour, minute, second;
    std::uint8_t relays;  // bit i: the i-th relay HIGH
  };

  explicit AcquisitionTableModel(QObject* parent = nullptr);

  void setDecimalSeparator(QChar separator);

  // One blank row.
  void reset();
  // Keeps a record: within a frame it fills the blank row, or is shown
  // below the last.
  void addRow(const protocol::MeasurementSample& sample);
  // Shows the records kept so far at once (tests, and before a grab).
  void flush();
  // Whether a view shows the table: out of sight, records are only kept,
  // and told all at once when it comes back.
  void setInSight(bool inSight);

  // The records kept, shown or about to be.
  std::size_t records() const { return rows_.size(); }
  // The text of a cell as the table shows it.
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // What each column shows: its quantity, and its place among the row's
  // values or relays.
  struct ColumnSource {
    measure::Quantity quantity;
    int slot;
  };
  static const std::array<ColumnSource, kColumns>& Columns();
  std::vector<Row> rows_;
  std::size_t shown_ = 0;  // the rows the views know of
  bool inSight_ = true;
  QTimer frame_;
  QChar separator_ = QLatin1Char('.');
};

}  // namespace vestrix::record
