/*
 * Keeps the acquisition table's records as compact rows and makes cell text only when a view asks.
 * addRow packs a sample's values and relay bits into a Row and appends it. Views learn of new rows
 * only in flush, which a 16 ms single-shot timer runs while the table is in sight. shown_ counts
 * the rows the views know of and trails rows_ until the next flush; while it is zero, the model
 * reports one blank row. Columns() maps each table column to a quantity and a slot among the row's
 * values or relay bits.
 */
#include "record/ui/acquisition_table_model.h"

#include "measure/quantity_table.h"

namespace vestrix::record {

// The values, the instrument's clock in 7 bytes and the relays in one.
static_assert(sizeof(AcquisitionTableModel::Row) == sizeof(float) * AcquisitionTableModel::kValues + 8,
              "a table row stays compact");
// A relay's slot is a bit index in the one-byte relays field.
static_assert(AcquisitionTableModel::kRelays <= 8, "the relays are bits of one byte");

const std::array<AcquisitionTableModel::ColumnSource, AcquisitionTableModel::kColumns>&
AcquisitionTableModel::Columns() {
  // The table is built once, on the first call, and shared by every model. Columns 0 and 1 are the
  // instrument's date and time, then each quantity that has a record header, in table order.
  static const std::array<ColumnSource, kColumns> columns = [] {
    std::array<ColumnSource, kColumns> made{};
    made[0] = {measure::Quantity::Date, 0};
    made[1] = {measure::Quantity::Time, 0};
    int column = 2, values = 0, relays = 0;
    for (const measure::QuantityRow& row : measure::Quantities()) {
      if (row.recordHeader == nullptr) continue;
      // Each quantity takes the next free slot of its own kind. For example, three values followed
      // by two relays give value slots 0 to 2 and relay slots 0 to 1.
      made[static_cast<std::size_t>(column++)] = {row.quantity,
                                                  row.text == measure::TextRule::Relay ? relays++ : values++};
    }
    return made;
  }();
  return columns;
}

AcquisitionTableModel::AcquisitionTableModel(QObject* parent) : QAbstractTableModel(parent) {
  // The timer is single-shot: addRow starts it only when idle, so later rows join the same frame
  // instead of pushing it back.
  frame_.setSingleShot(true);
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, &AcquisitionTableModel::flush);
}

void AcquisitionTableModel::setDecimalSeparator(QChar separator) {
  if (separator == separator_) return;
  separator_ = separator;
  // Only shown rows need repainting; with none shown, the blank row has no text to change.
  if (shown_ != 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

void AcquisitionTableModel::reset() {
  beginResetModel();
  frame_.stop();
  shown_ = 0;
  rows_.clear();
  // clear alone would keep the capacity.
  rows_.shrink_to_fit();  // a day-long run's memory goes back with it
  endResetModel();
}

void AcquisitionTableModel::addRow(const protocol::MeasurementSample& s) {
  // The row keeps the date and time only down to seconds; relay bits start at 0.
  Row row{{}, s.year, s.month, s.day, s.hour, s.minute, s.second, 0};
  for (const ColumnSource& column : Columns()) {
    const measure::QuantityRow& quantity = measure::RowOf(column.quantity);
    if (quantity.text == measure::TextRule::Value) {
      row.values[static_cast<std::size_t>(column.slot)] = static_cast<float>(quantity.value(s));
    } else if (quantity.text == measure::TextRule::Relay && quantity.value(s) != 0) {
      row.relays |= static_cast<std::uint8_t>(1 << column.slot);
    }
  }
  rows_.push_back(row);
  // Out of sight no timer runs, so rows pile up until setInSight(true) flushes them all.
  if (inSight_ && !frame_.isActive()) frame_.start();
}

void AcquisitionTableModel::setInSight(bool inSight) {
  inSight_ = inSight;
  if (inSight_) {
    // Coming back into sight tells the views at once of everything kept meanwhile.
    flush();
  } else {
    frame_.stop();
  }
}

void AcquisitionTableModel::flush() {
  frame_.stop();
  // With nothing new there is no signal, so a repeated flush costs nothing.
  if (shown_ == rows_.size()) return;
  // The blank row already exists for the views, so the first record is told as a change to it
  // rather than an insertion. For example, three pending rows from zero shown give a change of row
  // 0, then an insertion of rows 1 to 2.
  if (shown_ == 0) {
    shown_ = 1;  // the blank row 0 is filled
    emit dataChanged(index(0, 0), index(0, kColumns - 1));
    if (rows_.size() == 1) return;
  }
  beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(rows_.size()) - 1);
  shown_ = rows_.size();
  endInsertRows();
}

QString AcquisitionTableModel::cellText(int row, int column) const {
  // Before any record, row 0 lies beyond rows_, so it reads as empty.
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (column < 0 || column >= kColumns) return {};
  const ColumnSource& source = Columns()[static_cast<std::size_t>(column)];
  switch (measure::RowOf(source.quantity).text) {
    case measure::TextRule::Date: return measure::DateText(r.day, r.month, r.year);
    case measure::TextRule::Time: return measure::TimeText(r.hour, r.minute, r.second);
    case measure::TextRule::Value:
      return measure::ValueText(r.values[static_cast<std::size_t>(source.slot)], separator_);
    // The relay bit at the column's slot decides the text.
    case measure::TextRule::Relay: return measure::RelayText((r.relays >> source.slot & 1) != 0);
  }
  return {};
}

int AcquisitionTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // There is always at least one row, the blank one after a reset.
  return shown_ == 0 ? 1 : static_cast<int>(shown_);
}

int AcquisitionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant AcquisitionTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return cellText(index.row(), index.column());
}

Qt::ItemFlags AcquisitionTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace vestrix::record
