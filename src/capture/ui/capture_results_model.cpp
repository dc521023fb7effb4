/*
 * Shows captured tests held elsewhere as an eleven-column table, one row per test. shown_ is the
 * row count the view has been told of, so cells never read past the tests announced. showTests
 * chooses between a full reset and appending rows by comparing the vector pointer, the clock base
 * and the count with those shown. The separator, headings, unit and failure map only change how
 * cells read, and each setter emits dataChanged or headerDataChanged for the cells affected.
 */
#include "capture/ui/capture_results_model.h"

#include "clock/local_clock.h"
#include "protocol/format_fixed.h"

#include <QColor>

namespace vestrix::capture {

CaptureResultsModel::CaptureResultsModel(QObject* parent) : QAbstractTableModel(parent) {
  // Eleven headings, one for each column, and the end words, which cellText looks up by the value
  // of EndReason.
  setTexts({"No.", "Start", "Duration [s]", "Peak", "Verdict", "Least load", "Mean", "Std. dev.", "Samples",
            "Missed polls", "End"},
           {"end level", "break", "longest", "interrupted"});
}

void CaptureResultsModel::showTests(const std::vector<capture::CapturedTest>* tests, capture::ClockBase clock) {
  const int now = tests != nullptr ? static_cast<int>(tests->size()) : 0;
  // Another vector or clock base changes every row, and fewer tests than shown means they were
  // cleared; either case resets the whole model.
  if (tests != tests_ || clock.wallOffsetMs != clock_.wallOffsetMs || clock.elapsed != clock_.elapsed || now < shown_) {
    beginResetModel();
    tests_ = tests;
    clock_ = clock;
    shown_ = now;
    endResetModel();
  } else if (now > shown_) {
    // Added at the bottom: the rows above, and what is chosen, stay.
    beginInsertRows({}, shown_, now - 1);
    // Updated between begin and end so rowCount already agrees when endInsertRows runs. With
    // shown_ at 3 and five tests, rows 3 and 4 are inserted.
    shown_ = now;
    endInsertRows();
  }
}

void CaptureResultsModel::setDecimalSeparator(QChar separator) {
  separator_ = separator;
  // Every cell may hold a decimal point, so every shown cell is repainted.
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, kColumns - 1));
}

void CaptureResultsModel::setTexts(const QStringList& headings, const QStringList& ends) {
  headings_ = headings;
  ends_ = ends;
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, kColumns - 1));
}

void CaptureResultsModel::setValueUnit(const QString& unit) {
  // An unchanged unit emits nothing, so the columns are not refitted needlessly.
  if (unit == unit_) return;
  unit_ = unit;
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void CaptureResultsModel::setFailedOn(const std::map<int, QString>* failedOn) {
  if (failedOn == failedOn_) return;
  failedOn_ = failedOn;
  verdictsChanged();
}

void CaptureResultsModel::verdictsChanged() {
  // Only column 4 (the verdict, with any failure text) depends on verdicts and the failure map.
  if (shown_ > 0) emit dataChanged(index(0, 4), index(shown_ - 1, 4));
}

QString CaptureResultsModel::cellText(int row, int column) const {
  // Tests added to the vector after the last showTests stay hidden until it runs again.
  if (tests_ == nullptr || row < 0 || row >= shown_) return {};
  const capture::CapturedTest& t = (*tests_)[static_cast<std::size_t>(row)];
  // Load values get four decimals in a field of width 15.
  const auto value = [&](double v) { return protocol::FormatFixed(v, 15, 4, separator_); };
  switch (column) {
    case 0: return QString::number(t.number);
    case 1: {
      // A run recorded without the PC's clock: the time from its start.
      if (clock_.elapsed || !t.dated) return protocol::FormatFixed(t.startMs / 1000.0, 15, 3, separator_);
      // Otherwise wall-clock time: the test's start moved by the clock offset, written as H:MM:SS
      // with the hour not padded.
      const clock::ClockReading c = clock::LocalClockAt(t.startMs + clock_.wallOffsetMs);
      return QStringLiteral("%1:%2:%3")
          .arg(c.hour)
          .arg(c.minute, 2, 10, QLatin1Char('0'))
          .arg(c.second, 2, 10, QLatin1Char('0'));
    }
    case 2: return protocol::FormatFixed(t.durationSeconds(), 15, 3, separator_);
    case 3: return value(t.peak);
    case 4: {
      const QString verdict = QString::fromLatin1(capture::VerdictText(t.verdict));
      const auto on = failedOn_ != nullptr ? failedOn_->find(t.number) : std::map<int, QString>::const_iterator{};
      // With a recorded failure the cell reads like "Fail: mean"; tests missing from the map, or
      // no map at all, show the verdict alone.
      return failedOn_ != nullptr && on != failedOn_->end() ? verdict + QStringLiteral(": ") + on->second : verdict;
    }
    case 5: return value(t.lowest);
    case 6: return value(t.mean);
    case 7: return value(t.deviation);
    case 8: return QString::number(t.samples);
    case 9: return QString::number(t.missed);
    case kEndColumn: {
      const QString end = ends_.value(static_cast<int>(t.end));
      if (t.end != capture::EndReason::Break) return end;
      // A break ending carries its drop as a whole percentage, e.g. "break 35%".
      return end + QStringLiteral(" %1%").arg(protocol::FormatFixed(t.breakDropPercent, 15, 0, separator_));
    }
    default: return {};
  }
}

int CaptureResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int CaptureResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CaptureResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  // Colours only the verdict column: green for a pass, red for a fail, none otherwise.
  if (role == Qt::BackgroundRole && index.column() == 4 && tests_ != nullptr) {
    switch ((*tests_)[static_cast<std::size_t>(index.row())].verdict) {
      case capture::Verdict::Pass: return kPass;
      case capture::Verdict::Fail: return kFail;
      case capture::Verdict::None: return {};
    }
  }
  // Numbers are right-aligned; the end column's words keep the default alignment.
  if (role == Qt::TextAlignmentRole && index.column() != kEndColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant CaptureResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // The peak, the least load, the mean and the deviation are values of the input.
  const bool inUnit = section == 3 || (section >= 5 && section <= 7);
  // The unit goes only after the load columns 3, 5, 6 and 7, e.g. "Peak [N]"; with no unit the
  // heading is bare.
  return inUnit && !unit_.isEmpty() ? QStringLiteral("%1 [%2]").arg(headings_.value(section), unit_)
                                    : headings_.value(section);
}

}  // namespace vestrix::capture
