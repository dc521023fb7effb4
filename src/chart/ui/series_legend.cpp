/*
 * Keeps one check box per series kind, made once on the page, and shows only those of the series
 * list given to show, laid out left to right above the plot. A box's tick decides the visibility
 * of the plot series at that kind's position in the current list. Because the boxes belong to
 * kinds, not positions, a tick survives the switch between the live list and a file's, and ticked
 * and tick carry it to and from settings as one bit per kind.
 */
#include "chart/ui/series_legend.h"

#include <QCheckBox>
#include <QWidget>

namespace vestrix::chart {

namespace {

// A legend entry in its series' colour.
void Colour(QWidget* box, QColor colour) {
  // Both roles are set so the caption takes the colour whichever one the style draws it with.
  QPalette palette = box->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  box->setPalette(palette);
  QFont font = box->font();
  font.setBold(true);
  box->setFont(font);
}

}  // namespace

SeriesLegend::SeriesLegend(QWidget& page, PlotView& plot) : plot_(plot) {
  // boxes_ is indexed by kind, so box(kind) finds each.
  for (int k = 0; k < kSeriesKinds; ++k) {
    const auto kind = static_cast<SeriesKind>(k);
    auto* entry = new QCheckBox(QString::fromLatin1(SeriesCaption(kind)), &page);
    entry->setObjectName(QString::fromLatin1(SeriesControl(kind)));
    Colour(entry, SeriesColour(kind));
    QObject::connect(entry, &QCheckBox::toggled, &page, [this, kind](bool on) { toggled(kind, on); });
    boxes_[static_cast<std::size_t>(k)] = entry;
  }
  // The strain-gauge series starts ticked, so a fresh page draws something.
  box(SeriesKind::Tens)->setChecked(true);
}

void SeriesLegend::show(const SeriesList& series, const SeriesPresence& present) {
  series_ = series;
  present_ = present;
  // Every box is hidden first, so boxes of kinds outside this list stay hidden.
  for (QCheckBox* entry : boxes_) entry->hide();
  int left = 4;
  for (std::size_t i = 0; i < series.size(); ++i) {
    QCheckBox* entry = box(series[i]);
    plot_.setSeriesColour(static_cast<int>(i), SeriesColour(series[i]));
    // Series that are not a force go on the right axis.
    plot_.setSeriesOnRightAxis(static_cast<int>(i), !IsForce(series[i]));
    const QString unit = QString::fromLatin1(SeriesAxisUnit(series[i]));
    plot_.setSeriesAxisTitle(static_cast<int>(i), unit.isEmpty()
                                                      ? caption(series[i])
                                                      : QStringLiteral("%1 [%2]").arg(caption(series[i]), unit));
    // A series missing from the data is hidden whatever its tick, and its box takes no place.
    plot_.setSeriesVisible(static_cast<int>(i), present[i] && entry->isChecked());
    if (!present[i]) continue;
    entry->adjustSize();
    entry->move(left, 35);
    entry->show();
    // Boxes 60 and 80 wide go at x 4 and 74.
    left += entry->width() + 10;
  }
}

void SeriesLegend::tickOneOf(const SeriesList& series, const SeriesPresence& present) {
  for (std::size_t i = 0; i < series.size(); ++i) {
    // Any present series already ticked leaves the ticks alone.
    if (present[i] && box(series[i])->isChecked()) return;
  }
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (present[i]) {
      box(series[i])->setChecked(true);
      return;
    }
  }
}

std::uint32_t SeriesLegend::ticked() const {
  std::uint32_t bits = 0;
  for (int k = 0; k < kSeriesKinds; ++k) {
    // Bit k for kind k: kinds 0 and 2 ticked give 5.
    if (box(static_cast<SeriesKind>(k))->isChecked()) bits |= 1U << k;
  }
  return bits;
}

void SeriesLegend::tick(std::uint32_t bits) {
  for (int k = 0; k < kSeriesKinds; ++k) box(static_cast<SeriesKind>(k))->setChecked((bits & (1U << k)) != 0);
}

QString SeriesLegend::caption(SeriesKind kind) const { return box(kind)->text(); }

std::vector<std::pair<QString, QColor>> SeriesLegend::entries(const QString& forceTitle) const {
  std::vector<std::pair<QString, QColor>> shown;
  for (std::size_t i = 0; i < series_.size(); ++i) {
    if (!plot_.seriesVisible(static_cast<int>(i))) continue;
    const SeriesKind kind = series_[i];
    // Position 0 takes forceTitle when one is given.
    const QString name = i == 0 && !forceTitle.isEmpty() ? forceTitle : caption(kind);
    shown.emplace_back(name, SeriesColour(kind));
  }
  return shown;
}

void SeriesLegend::toggled(SeriesKind kind, bool visible) {
  for (std::size_t i = 0; i < series_.size(); ++i) {
    // A kind not in the current list changes nothing on the plot; its tick is kept for when it is.
    if (series_[i] == kind) plot_.setSeriesVisible(static_cast<int>(i), visible);
  }
}

}  // namespace vestrix::chart
