#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace vestrix::report {

// A table of texts on a report's page: a bold heading row, then rows, each
// column as wide as its widest text, the type made smaller where they do
// not fit the width; numbers right-aligned, words left.
class TextTable {
 public:
  TextTable() = default;
  TextTable(QStringList headings, std::vector<QStringList> rows, std::vector<bool> wordColumns);

  int rows() const { return static_cast<int>(rows_.size()); }
  void fit(const QPainter& painter, int width);
  // The heading, then rows [first, first + count) from `top`; the height used.
  int draw(QPainter& painter, int left, int top, int rowHeight, int first, int count) const;

 private:
  QStringList headings_;
  std::vector<QStringList> rows_;
  std::vector<bool> words_;  // left-aligned columns
  std::vector<int> widths_;
  double scale_ = 1;
};

// The signature and approval fields: who tested, who approved, the date,
// each an empty line to sign on; the height used.
int DrawSignatureFields(QPainter& painter, const QRect& area, const QStringList& labels, int rowHeight);

}  // namespace vestrix::report
