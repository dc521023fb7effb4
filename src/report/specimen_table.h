#pragma once

#include "capture/report_data.h"
#include "report/report_pdf.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace vestrix::report {

// The table of a lab's batch: a row a test with its specimen, whether it
// is excluded and why, and its figures beyond the peak (the columns that
// hold one at least), at the precision of the report's other values.
class SpecimenTable {
 public:
  SpecimenTable(const capture::ReportData& data, const ReportWords& words);

  int rows() const { return static_cast<int>(data_.tests.size()); }
  // Each column as wide as its widest text, the type made smaller to fit.
  void fit(const QPainter& painter, int width);
  // The rows [first, first + count) under the heading, from `top`; the
  // height used.
  int draw(QPainter& painter, int left, int top, int rowHeight, int first, int count) const;

 private:
  QString cell(int row, int column) const;

  const capture::ReportData& data_;
  const ReportWords& words_;
  QStringList headings_;
  std::vector<int> figureColumns_;  // of the figure table, those shown
  std::vector<int> widths_;
  double scale_ = 1;
};

// The signature and approval fields: who tested, who approved, the date,
// each an empty line to sign on; the height used.
int DrawSignatureFields(QPainter& painter, const QRect& area, const QStringList& labels, int rowHeight);

}  // namespace vestrix::report
