/*
 * Renders a test report into an in-memory PDF and returns its bytes. ReportPdf builds a Writer,
 * whose constructor computes the counted tests, groups them by rule set and builds the two lab
 * tables. write then sets up the page and sizes the results table. It counts every page before
 * drawing anything, then draws the first page, the results pages, any rule-set pages and the lab
 * pages in that order, each with a footer. The page total and the first rule-set page number must
 * be known first, because the footers and the first page's header quote them. All drawing goes
 * through painter_, which points at write's local painter.
 */
#include "report/report_pdf.h"

#include "capture/peak_histogram.h"
#include "capture/process_capability.h"
#include "capture/rule_sets.h"
#include "capture/ui/batch_overlay.h"
#include "capture/ui/capture_results_model.h"
#include "capture/ui/peak_figures.h"
#include "clock/iso_time.h"
#include "protocol/format_fixed.h"
#include "report/lab_tables.h"
#include "report/pdf_page.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace vestrix::report {

namespace {

constexpr double kFontPoints = kPdfFontPoints;

// The report's pages, drawn in order.
class Writer {
 public:
  // Members initialise in declaration order, so counted_ is filled before groups_ groups it by
  // rule set; declaring groups_ first would read counted_ before it exists.
  Writer(const capture::ReportData& d, const ReportWords& w)
      : d_(d),
        w_(w),
        counted_(d.counted()),
        groups_(capture::GroupByRuleSet(counted_, d.ruleSets)),
        specimens_(SpecimenTable(d, w)),
        statistics_(StatisticsTable(d, w)) {}

  QByteArray write(ReportLayout* layout, PdfPage page);

 private:
  QString text(const char* id) const { return w_.message(QString::fromLatin1(id)); }
  QStringList list(const char* id) const { return text(id).split(QLatin1Char(';')); }
  QString number(double value, int decimals) const { return protocol::FormatFixed(value, 15, decimals, w_.separator); }
  // Values get four decimals with the report's separator, and then the unit after a space when
  // there is one.
  QString value(double v) const { return d_.unit.isEmpty() ? number(v, 4) : number(v, 4) + QLatin1Char(' ') + d_.unit; }
  QString known(const QString& v) const { return v.isEmpty() ? text("TXT_REPORT_UNKNOWN") : v; }
  // Of the instrument: a reviewed file does not say which one measured it.
  QString ofInstrument(const QString& v) const {
    // A report reviewed from a file (non-empty source) never shows the instrument fields, even
    // when they hold text; a live report shows them, or the unknown text when they are empty.
    return d_.header.source.isEmpty() ? known(v) : text("TXT_REPORT_NOT_IN_FILE");
  }
  QString rulesText(const capture::CaptureSettings& r) const;
  QString limitsText(const capture::CaptureSettings& r) const;
  QString capabilityText(const capture::Capability& c) const;
  // Below kSteadyCount tests, capability figures are estimates, and say so.
  static constexpr int kSteadyCount = 25;
  QString estimates(const capture::Capability& c) const {
    // For example, with 12 counted tests the text gets "; " and the estimates message with 25
    // filled in; at 25 or more, nothing is added.
    return c.count < kSteadyCount ? QStringLiteral("; ") + text("TXT_REPORT_ESTIMATES").arg(kSteadyCount) : QString();
  }
  // When the first and the last test started, on the PC's clock.
  QString testsTime() const;
  // Rule sets [first, first + count) with their tests and capability.
  void drawRuleSets(std::size_t first, std::size_t count);

  // Label and value rows in a column; returns the height used.
  int drawPairs(const QRect& area, const QString& title, const std::vector<std::pair<QString, QString>>& rows);
  // A section's title over a rule, across [left, left + width); returns the height used.
  int drawSection(int left, int width, int top, const QString& title);
  int drawSection(int top, const QString& title) { return drawSection(page_.left(), page_.width(), top, title); }
  void drawFirstPage();
  void drawTablePage(int first, int count);
  void drawFooter(int page);

  // A lab's batch: its record and figures get rows of the header and a
  // table of their own, above the signature fields.
  bool lab() const { return !(d_.record == capture::BatchRecord{}) || !d_.figures.rows.empty(); }
  void drawLabPage(int first, int count);
  // The results' statistics, and the approval fields under them.
  void drawStatisticsPage();
  // With the encoder's scale and the counter kept: the tests' force
  // against the displacement, on a page of its own.
  bool displacementPage() const;
  void drawDisplacementPage();

  const capture::ReportData& d_;
  const ReportWords& w_;
  const std::vector<capture::CapturedTest> counted_;  // the tests the figures count
  const std::vector<capture::RuleSetTests> groups_;
  TextTable specimens_;
  TextTable statistics_;
  // More rule sets than the first page holds get a page of their own.
  static constexpr std::size_t kRuleSetsOnFirstPage = 2;
  // With three or more rule sets, the first page only points to the rule-set pages instead of
  // listing them.
  bool ruleSetsPage() const { return groups_.size() > kRuleSetsOnFirstPage; }
  // Number of the first rule-set page, set in write before the first page is drawn, because that
  // page cites it.
  int ruleSetsFirstPage_ = 0;
  QPainter* painter_ = nullptr;
  QRect page_;
  // Total page count, set in write before any footer quotes it.
  int pages_ = 0;
  int rowHeight_ = 0;
  capture::CaptureResultsModel model_;
  std::vector<int> columnWidths_;
  // Fraction the results table's font and columns shrink to when the columns are wider than the
  // page; 1 otherwise.
  double tableScale_ = 1;
};

int Writer::drawSection(int left, int width, int top, const QString& title) {
  return DrawSectionTitle(*painter_, left, width, top, title);
}

// Labels get a column as wide as the widest bold label plus half a row, capped at 55% (11/20) of
// the area, and each value wraps in the rest. A row is as tall as its wrapped value plus the row's
// leading, and never less than one row. The returned height includes the section title.
int Writer::drawPairs(const QRect& area, const QString& title, const std::vector<std::pair<QString, QString>>& rows) {
  QPainter& p = *painter_;
  QFont bold = p.font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold, p.device());
  int labelWidth = 0;
  for (const auto& [label, v] : rows) labelWidth = std::max(labelWidth, boldMetrics.horizontalAdvance(label));
  labelWidth = std::min(labelWidth + rowHeight_ / 2, area.width() * 11 / 20);
  int y = area.top() + drawSection(area.left(), area.width(), area.top(), title);
  for (const auto& [label, v] : rows) {
    // A long value (the rules) goes on over more lines.
    const QRect valueArea(area.left() + labelWidth, y, area.width() - labelWidth, rowHeight_ * 4);
    const QRect needed = p.boundingRect(valueArea, Qt::AlignLeft | Qt::TextWordWrap, v);
    const int height = std::max(rowHeight_, needed.height() + (rowHeight_ - p.fontMetrics().height()));
    p.save();
    p.setFont(bold);
    p.drawText(QRect(area.left(), y, labelWidth, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, label);
    p.restore();
    // The value is shifted down by half the leading so that its first line sits level with the
    // vertically centred label.
    p.drawText(QRect(valueArea.left(), y + (rowHeight_ - p.fontMetrics().height()) / 2, valueArea.width(), height),
               Qt::AlignLeft | Qt::TextWordWrap, v);
    y += height;
  }
  return y - area.top();
}

QString Writer::rulesText(const capture::CaptureSettings& r) const {
  // The direction's name (entry 1 for compression, 0 otherwise) comes first, then the rules
  // message with six arguments: start and end levels with their unit, the break percentage at 2
  // decimals and the three durations at 3.
  return w_.directions.value(r.direction == capture::Direction::Compression ? 1 : 0) + QStringLiteral(", ") +
         text("TXT_REPORT_RULES")
             .arg(value(r.startLevel), value(r.endLevel), number(r.breakPercent, 2), number(r.longestSeconds, 3),
                  number(r.preSeconds, 3), number(r.postSeconds, 3));
}

QString Writer::limitsText(const capture::CaptureSettings& r) const {
  // A side without a limit shows the no-limit text; with only an upper limit of 12.5, the result
  // is the no-limit text, an en dash, then 12.5000 and the unit.
  const QString none = text("TXT_REPORT_NO_LIMIT");
  return (r.lowerLimit ? value(*r.lowerLimit) : none) + QStringLiteral(" \u2013 ") +
         (r.upperLimit ? value(*r.upperLimit) : none);
}

QString Writer::capabilityText(const capture::Capability& c) const {
  if (c.shown()) {
    // Shown capability reads like "Cp 1.33, Cpk 1.10 (n = 30)". Otherwise the reason comes from a
    // semicolon list: entry 0, with the minimum count filled in, for too few tests; entry 1 for
    // missing limits; entry 2 for any other cause.
    return QStringLiteral("Cp %1, Cpk %2 (n = %3)").arg(number(c.cp, 2), number(c.cpk, 2)).arg(c.count) + estimates(c);
  }
  const QStringList reasons = list("TXT_REPORT_NO_CAPABILITY");
  return c.missing == capture::Capability::Missing::TooFewTests
             ? reasons.value(0).arg(capture::Capability::kMinimumTests)
         : c.missing == capture::Capability::Missing::Limits ? reasons.value(1)
                                                             : reasons.value(2);
}

// Only dated tests count; first and last follow d_.tests order, so a single dated test gives one
// time instead of a range.
QString Writer::testsTime() const {
  const capture::CapturedTest* first = nullptr;
  const capture::CapturedTest* last = nullptr;
  for (const capture::CapturedTest& t : d_.tests) {
    if (!t.dated) continue;
    if (first == nullptr) first = &t;
    last = &t;
  }
  // When the clock is elapsed or no test is dated, there is no wall time to show: a dash when
  // there are no tests at all, the not-in-file text otherwise.
  if (d_.clock.elapsed || first == nullptr) {
    return d_.tests.empty() ? QStringLiteral("\u2013") : text("TXT_REPORT_NOT_IN_FILE");
  }
  // Start times are shifted by the clock's wall offset before formatting.
  const auto at = [&](std::int64_t ms) { return QString::fromUtf8(clock::IsoText(ms + d_.clock.wallOffsetMs)); };
  return first == last ? at(first->startMs) : at(first->startMs) + QStringLiteral(" \u2013 ") + at(last->startMs);
}

void Writer::drawRuleSets(std::size_t first, std::size_t count) {
  std::vector<std::pair<QString, QString>> rows;
  // Each set yields three rows: its 1-based name with its test ranges beside the rules, then the
  // limits under header label 9, then the capability. write reserves four rows per set in case the
  // rules wrap.
  for (std::size_t i = first; i < first + count; ++i) {
    const capture::RuleSetTests& g = groups_[i];
    const QString name = text("TXT_REPORT_RULE_SET").arg(g.index + 1).arg(capture::NumberRanges(g.tests));
    rows.emplace_back(name, rulesText(g.rules));
    rows.emplace_back(QString(), list("TXT_REPORT_HEADER").value(9) + QStringLiteral(": ") + limitsText(g.rules));
    rows.emplace_back(QString(), capabilityText(g.capability));
  }
  drawPairs(page_, list("TXT_REPORT_SECTIONS").value(4), rows);
}

// Lays the page out from top to bottom, each part advancing y: the title, then the header and
// figures columns side by side, the overlay at 30% of the page height, a line for tests without
// samples, and the peak figures filling the rest.
void Writer::drawFirstPage() {
  QPainter& p = *painter_;
  p.setPen(Qt::black);
  const QStringList sections = list("TXT_REPORT_SECTIONS");
  // The title, and the date on the right.
  QFont title = p.font();
  title.setBold(true);
  title.setPointSizeF(kFontPoints * 1.8);
  p.save();
  p.setFont(title);
  const int titleHeight = p.fontMetrics().height();
  p.drawText(QRect(page_.left(), page_.top(), page_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
             text("TXT_REPORT_TITLE"));
  p.restore();
  int y = page_.top() + titleHeight + rowHeight_ / 2;

  const QStringList h = list("TXT_REPORT_HEADER");
  // A live report names the live picture; a file report shows only the file's name, without its
  // path.
  const QString source = d_.header.source.isEmpty() ? text("TXT_PICTURE_LIVE") : QFileInfo(d_.header.source).fileName();
  std::vector<std::pair<QString, QString>> header = {
      {h.value(0), d_.header.program},
      {h.value(1), ofInstrument(d_.header.instrument)},
      {h.value(2), ofInstrument(d_.header.firmware)},
      {h.value(3), ofInstrument(d_.header.serial)},
      {h.value(4), source},
      {h.value(10), testsTime()},
      {h.value(5), QString::fromUtf8(clock::IsoText(d_.createdMs))},
      {h.value(6), known(d_.unit)},
  };
  if (lab()) {
    const QStringList l = list("TXT_REPORT_LAB");
    const capture::BatchRecord& r = d_.record;
    header.emplace_back(l.value(0), r.methodName.isEmpty() ? text("TXT_REPORT_UNKNOWN") : r.methodName);
    header.emplace_back(l.value(1), known(r.operatorName));
    header.emplace_back(l.value(2), known(r.lot));
    if (!r.notes.isEmpty()) header.emplace_back(l.value(3), r.notes);
    // In groups of eight, so that it wraps and reads out.
    QString hash = d_.rawDataSha256;
    // Spaces are inserted from the end backwards, so earlier insert positions stay valid. A
    // 64-character digest becomes eight groups of eight, and a length that is not a multiple of
    // eight leaves a shorter first group.
    for (qsizetype at = hash.size() - 8; at > 0; at -= 8) hash.insert(at, u' ');
    if (!hash.isEmpty()) header.emplace_back(l.value(4), hash);
    std::vector<capture::CapturedTest> excluded;
    for (const capture::CapturedTest& t : d_.tests) {
      // Exclusions are looked up among all of d_.tests, not only the counted ones.
      if (r.excluded(t.number)) excluded.push_back(t);
    }
    if (!excluded.empty()) {
      header.emplace_back(l.value(5), text("TXT_REPORT_EXCLUDED").arg(capture::NumberRanges(excluded)));
    }
  }
  // The rules each test was judged by: one set (or, without a test, those in
  // effect), a few named by their tests, or many on a page of their own.
  if (groups_.size() <= 1) {
    // With one group or none, the rules appear in full; d_.rules is used only when no test was
    // grouped.
    const capture::CaptureSettings& r = groups_.empty() ? d_.rules : groups_.front().rules;
    header.emplace_back(h.value(8), rulesText(r));
    header.emplace_back(h.value(9), limitsText(r));
  } else if (!ruleSetsPage()) {
    for (const capture::RuleSetTests& g : groups_) {
      header.emplace_back(text("TXT_REPORT_RULE_SET").arg(g.index + 1).arg(capture::NumberRanges(g.tests)),
                          rulesText(g.rules) + QStringLiteral("; ") + limitsText(g.rules));
    }
  } else {
    // Points to the rule-set pages by their count and first page number, which is why write sets
    // ruleSetsFirstPage_ before drawing.
    header.emplace_back(h.value(8), text("TXT_REPORT_RULE_SETS_PAGE").arg(groups_.size()).arg(ruleSetsFirstPage_));
  }
  // The header on the left, the batch's figures on the right.
  const int half = page_.width() * 58 / 100;
  const int used = drawPairs(QRect(page_.left(), y, half - rowHeight_, page_.height()), h.value(0), header);

  const capture::Batch b = d_.batch();
  const QStringList f = list("TXT_REPORT_FIGURES");
  // A batch without peaks leaves the mean, deviation and range blank instead of showing figures of
  // an empty set.
  const bool peaks = b.peaks.count() > 0;
  std::vector<std::pair<QString, QString>> figures = {
      {f.value(0), QString::number(b.tests)},
      {f.value(1), QString::number(b.passed)},
      {f.value(2), QString::number(b.failed)},
      {f.value(3), QString::number(b.interrupted)},
      {f.value(4), peaks ? value(b.peaks.mean()) : QString()},
      {f.value(5), peaks ? value(b.peaks.deviation()) : QString()},
      {f.value(6), peaks ? value(b.peaks.least()) + QStringLiteral(" \u2013 ") + value(b.peaks.greatest()) : QString()},
  };
  // Cp and Cpk against the limits their peaks were judged by: per rule set.
  if (groups_.size() <= 1) {
    // With no groups, capability is computed here from all peaks against d_.rules' limits; with
    // one group, its precomputed capability is used. When capability is not shown, the Cp and Cpk
    // rows carry the same reason.
    const capture::Capability c = groups_.empty()
                                      ? capture::ProcessCapability(b.peaks, d_.rules.lowerLimit, d_.rules.upperLimit)
                                      : groups_.front().capability;
    const QString missing = c.shown() ? QString() : capabilityText(c);
    figures.emplace_back(f.value(7), c.shown() ? number(c.cp, 2) + QStringLiteral(" (n = %1)").arg(c.count) : missing);
    figures.emplace_back(f.value(8), c.shown() ? number(c.cpk, 2) + estimates(c) : missing);
  } else if (!ruleSetsPage()) {
    for (const capture::RuleSetTests& g : groups_) {
      figures.emplace_back(text("TXT_REPORT_CAPABILITY_OF").arg(g.index + 1), capabilityText(g.capability));
    }
  }
  drawPairs(QRect(page_.left() + half, y, page_.width() - half, page_.height()), sections.value(0), figures);
  // y moves past the header column only; the figures column shares the same band.
  y += used + rowHeight_;

  // The tests overlaid, with the limits band.
  const QStringList axes = list("TXT_FIGURE_TITLES");
  const QString peakTitle = d_.unit.isEmpty() ? axes.value(3) : axes.value(3) + QStringLiteral(" [") + d_.unit + ']';
  y += drawSection(y, sections.value(1));
  const int overlayHeight = page_.height() * 30 / 100;
  capture::BatchOverlay overlay;
  overlay.setTraces(d_.traces);
  // One pair of limits, common to the groups, serves the overlay band, the histogram and the run
  // chart alike.
  const capture::LimitPair limits = capture::CommonLimits(groups_, d_.rules);
  overlay.setLimits(limits.lower, limits.upper);
  const QString valueTitle =
      d_.unit.isEmpty() ? axes.value(4) : axes.value(4) + QStringLiteral(" [") + d_.unit + QLatin1Char(']');
  overlay.setTexts(axes.value(0), valueTitle, w_.separator);
  overlay.draw(p, QRect(page_.left(), y, page_.width(), overlayHeight));
  y += overlayHeight;
  // Tests whose samples were no longer kept are named, not silently left out.
  std::vector<capture::CapturedTest> undrawn;
  for (const capture::CapturedTest& t : d_.tests) {
    const auto trace = std::find_if(d_.traces.begin(), d_.traces.end(),
                                    [&](const capture::CapturedTrace& tr) { return tr.number == t.number; });
    // A test with no trace, or with a trace holding no values, is listed under the overlay. The
    // row is reserved even when none is missing, so the layout below does not shift.
    if (trace == d_.traces.end() || trace->values.empty()) undrawn.push_back(t);
  }
  if (!undrawn.empty()) {
    p.drawText(QRect(page_.left(), y, page_.width(), rowHeight_), Qt::AlignLeft | Qt::AlignVCenter,
               text("TXT_REPORT_NO_TRACE").arg(capture::NumberRanges(undrawn)));
  }
  y += rowHeight_;

  // The peaks: their histogram and their run chart.
  y += drawSection(y, sections.value(2));
  // The two peak figures fill the space down to two rows above the page bottom, which keeps the
  // footer's row free; they split the width with a one-row gap.
  const int figureHeight = page_.bottom() - y - 2 * rowHeight_;
  const capture::PeakFigureTexts texts{peakTitle, axes.value(1), axes.value(2)};
  const int gap = rowHeight_;
  const int w = (page_.width() - gap) / 2;
  // The histogram gets only the completed peaks of the counted tests.
  capture::DrawPeakHistogram(p, QRect(page_.left(), y, w, figureHeight),
                             capture::PeakHistogram(capture::CompletedPeaks(counted_), limits.lower, limits.upper),
                             limits.lower, limits.upper, texts, w_.separator);
  capture::DrawPeakRunChart(p, QRect(page_.left() + w + gap, y, page_.width() - w - gap, figureHeight), counted_,
                            limits.lower, limits.upper, texts, w_.separator);
}

// Draws the heading row and then model rows [first, first + count) in the scaled font. A cell's
// background is filled when the model gives a valid colour, and column 0 is right-aligned. A count
// of 0 leaves only the heading.
void Writer::drawTablePage(int first, int count) {
  QPainter& p = *painter_;
  p.save();
  p.setPen(Qt::black);
  QFont font = p.font();
  font.setPointSizeF(kFontPoints * tableScale_);
  p.setFont(font);
  int y = page_.top() + drawSection(page_.top(), list("TXT_REPORT_SECTIONS").value(3));
  const auto row = [&](int r, bool heading) {
    int x = page_.left();
    for (int c = 0; c < capture::CaptureResultsModel::kColumns; ++c) {
      const int w = columnWidths_[static_cast<std::size_t>(c)];
      const QRect cell(x, y, w, rowHeight_);
      QString t;
      if (heading) {
        t = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      } else {
        t = model_.cellText(r, c);
        const QVariant background = model_.data(model_.index(r, c), Qt::BackgroundRole);
        if (background.canConvert<QColor>() && background.value<QColor>().isValid()) {
          p.fillRect(cell, background.value<QColor>());
        }
      }
      QFont f = p.font();
      f.setBold(heading);
      p.setFont(f);
      // Each side is inset by 6 of the 16 units that write adds to every column.
      p.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignVCenter | (c == 0 ? Qt::AlignRight : Qt::AlignLeft), t);
      x += w;
    }
    p.setPen(QColor(200, 200, 200));
    p.drawLine(page_.left(), y + rowHeight_, x, y + rowHeight_);
    p.setPen(Qt::black);
    y += rowHeight_;
  };
  row(0, true);
  for (int r = first; r < first + count; ++r) row(r, false);
  p.restore();
}

void Writer::drawLabPage(int first, int count) {
  QPainter& p = *painter_;
  p.save();
  p.setPen(Qt::black);
  const int y = page_.top() + drawSection(page_.top(), text("TXT_REPORT_SPECIMENS"));
  // The specimen table must already be fitted; write fits it before any page is drawn.
  specimens_.draw(p, page_.left(), y, rowHeight_, first, count);
  p.restore();
}

void Writer::drawStatisticsPage() {
  QPainter& p = *painter_;
  p.save();
  p.setPen(Qt::black);
  int y = page_.top() + drawSection(page_.top(), text("TXT_REPORT_STATISTICS"));
  // The statistics table is drawn in full, then a blank row, then the approval title and the
  // signature fields in a band four rows high.
  y += statistics_.draw(p, page_.left(), y, rowHeight_, 0, statistics_.rows());
  y += rowHeight_;
  y += drawSection(y, text("TXT_REPORT_APPROVAL"));
  DrawSignatureFields(p, QRect(page_.left(), y, page_.width(), 4 * rowHeight_), list("TXT_REPORT_SIGNATURE"),
                      rowHeight_);
  p.restore();
}

bool Writer::displacementPage() const {
  // The page needs a lab batch, a nonzero encoder scale and at least one trace whose counts match
  // its values one to one.
  return lab() && d_.mmPerCount != 0 && std::any_of(d_.traces.begin(), d_.traces.end(), [](const auto& t) {
           return !t.counts.empty() && t.counts.size() == t.values.size();
         });
}

void Writer::drawDisplacementPage() {
  QPainter& p = *painter_;
  p.save();
  p.setPen(Qt::black);
  int y = page_.top() + drawSection(page_.top(), text("TXT_REPORT_DISPLACEMENT"));
  const QStringList axes = list("TXT_FIGURE_TITLES");
  capture::BatchOverlay overlay;
  overlay.setTraces(d_.traces, d_.mmPerCount);
  const QString valueTitle =
      d_.unit.isEmpty() ? axes.value(4) : axes.value(4) + QStringLiteral(" [") + d_.unit + QLatin1Char(']');
  overlay.setTexts(text("TXT_DISPLACEMENT_TITLE"), valueTitle, w_.separator);
  // The overlay takes 45% of the page height.
  overlay.draw(p, QRect(page_.left(), y, page_.width(), page_.height() * 45 / 100));
  p.restore();
}

void Writer::drawFooter(int page) {
  QPainter& p = *painter_;
  // The footer takes the page's last row; its page number reads pages_, so the total must be set
  // before the first footer is drawn.
  const QRect footer(page_.left(), page_.bottom() - rowHeight_, page_.width(), rowHeight_);
  p.save();
  p.setPen(QColor(90, 90, 90));
  p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
             text("TXT_REPORT_TITLE") + QStringLiteral(" \u2013 ") + QString::fromUtf8(clock::IsoText(d_.createdMs)));
  p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, text("TXT_REPORT_PAGE").arg(page).arg(pages_));
  p.restore();
}

// Order matters here: painter_, page_ and rowHeight_ are set before any drawing, the model before
// the column widths, and pages_ and ruleSetsFirstPage_ before the first page and the footers that
// quote them.
QByteArray Writer::write(ReportLayout* layout, PdfPage page) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  SetUpPdf(pdf, text("TXT_REPORT_TITLE"), d_.header.program, page);
  QPainter painter(&pdf);
  painter_ = &painter;
  QFont font = painter.font();
  font.setPointSizeF(kFontPoints);
  painter.setFont(font);
  // page_ spans the writer's printable area, in device units.
  page_ = QRect(0, 0, pdf.width(), pdf.height());
  // For example, a font 25 units tall gives 32-unit rows (25 × 13 / 10 with integer division).
  rowHeight_ = painter.fontMetrics().height() * 13 / 10;

  // The table as the Charts page shows it.
  QStringList headings = list("TXT_CAPTURE_COLUMNS");
  model_.setTexts(headings, list("TXT_CAPTURE_ENDS"));
  model_.setValueUnit(d_.unit);
  model_.setDecimalSeparator(w_.separator);
  model_.showTests(&d_.tests, d_.clock);
  // Each column as wide as its widest text; smaller type where they do not fit.
  const QFontMetrics m = painter.fontMetrics();
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics mb(bold, &pdf);
  columnWidths_.assign(capture::CaptureResultsModel::kColumns, 0);
  int total = 0;
  for (int c = 0; c < capture::CaptureResultsModel::kColumns; ++c) {
    int w = mb.horizontalAdvance(model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int r = 0; r < model_.rowCount(); ++r) w = std::max(w, m.horizontalAdvance(model_.cellText(r, c)));
    // Each column gets 16 units of slack, of which 6 per side are used as the inset when drawn.
    columnWidths_[static_cast<std::size_t>(c)] = w + 16;
    total += w + 16;
  }
  // For example, columns totalling 2400 on a 2000-wide page scale by 0.833, both widths and font
  // size, padding included.
  if (total > page_.width()) {
    tableScale_ = double(page_.width()) / total;
    for (int& w : columnWidths_) w = static_cast<int>(w * tableScale_);
  }
  // Rows under the section's title and the heading, above the footer.
  const int rows = std::max(1, (page_.height() - 4 * rowHeight_) / rowHeight_);
  const int tests = static_cast<int>(d_.tests.size());
  // Pages round up and never drop below one, so a batch without tests still gets a page with the
  // heading; 120 tests at 58 rows take 3 pages.
  const int tablePages = std::max(1, (tests + rows - 1) / rows);
  // A rule set takes three rows, the rules perhaps a fourth where they wrap.
  const std::size_t setsPerPage = static_cast<std::size_t>(std::max(1, rows / 4));
  const int ruleSetPages = ruleSetsPage() ? static_cast<int>((groups_.size() + setsPerPage - 1) / setsPerPage) : 0;
  // The lab's tables: the specimens' under its title, then a page of the
  // statistics with the approval fields.
  const int labPages = lab() ? std::max(1, (tests + rows - 1) / rows) + 1 + (displacementPage() ? 1 : 0) : 0;
  if (lab()) {
    // Both tables size their columns against the painter's base font before any lab page is drawn.
    specimens_.fit(painter, page_.width());
    statistics_.fit(painter, page_.width());
  }
  // Page 1 is the first page and pages 2 to 1 + tablePages hold the results, so rule-set pages
  // start at 2 + tablePages and lab pages follow them.
  ruleSetsFirstPage_ = 2 + tablePages;
  pages_ = 1 + tablePages + ruleSetPages + labPages;

  drawFirstPage();
  drawFooter(1);
  for (int t = 0; t < tablePages; ++t) {
    pdf.newPage();
    drawTablePage(t * rows, std::min(rows, tests - t * rows));
    drawFooter(2 + t);
  }
  for (int s = 0; s < ruleSetPages; ++s) {
    pdf.newPage();
    const std::size_t first = static_cast<std::size_t>(s) * setsPerPage;
    drawRuleSets(first, std::min(setsPerPage, groups_.size() - first));
    drawFooter(ruleSetsFirstPage_ + s);
  }
  for (int l = 0; l < labPages; ++l) {
    pdf.newPage();
    // The last lab page is always the statistics, and the one before it is the displacement page
    // when it exists. The rest are specimen pages; since they come first, l counts them from zero.
    if (l == labPages - 1) {
      drawStatisticsPage();
    } else if (l == labPages - 2 && displacementPage()) {
      drawDisplacementPage();
    } else {
      drawLabPage(l * rows, std::min(rows, tests - l * rows));
    }
    drawFooter(ruleSetsFirstPage_ + ruleSetPages + l);
  }
  // Ending the painter finishes the PDF into the buffer before the bytes are returned.
  painter.end();
  // The caller optionally learns the page total and the results rows per page.
  if (layout) *layout = {pages_, rows};
  return bytes;
}

}  // namespace

// Each call uses a fresh Writer, since its painter and page state serve only one write.
QByteArray ReportPdf(const capture::ReportData& data, const ReportWords& words, ReportLayout* layout, PdfPage page) {
  return Writer(data, words).write(layout, page);
}

}  // namespace vestrix::report
