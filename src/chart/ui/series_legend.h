#pragma once

#include "chart/chart_series.h"
#include "chart/plot_view.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class QWidget;

namespace vestrix::chart {

// The Charts page's legend: a box per series in its colour, side by side
// above the plot, for the series of what is shown (live or a file's). A
// box ticked or not shows its series on the plot or hides it.
class SeriesLegend {
 public:
  // The boxes are the page's children (their names: SeriesControl).
  SeriesLegend(QWidget& page, PlotView& plot);

  // The series of what is shown, in the plot's order, and which of them
  // there are: the others' boxes are hidden.
  void show(const SeriesList& series, const SeriesPresence& present);
  // Again, as laid out before (after the captions changed).
  void relayout() { show(series_, present_); }
  // Something is drawn: when no ticked series is among those present, the
  // first present one is ticked.
  void tickOneOf(const SeriesList& series, const SeriesPresence& present);

  // The ticked series, a bit each (SeriesKind; settings files hold them).
  std::uint32_t ticked() const;
  void tick(std::uint32_t bits);

  QString caption(SeriesKind kind) const;
  // The series drawn now, named (the strain-gauge input as `forceTitle`,
  // when there is one) in their colours.
  std::vector<std::pair<QString, QColor>> entries(const QString& forceTitle) const;

 private:
  QCheckBox* box(SeriesKind kind) const { return boxes_[static_cast<std::size_t>(kind)]; }
  void toggled(SeriesKind kind, bool visible);

  PlotView& plot_;
  std::array<QCheckBox*, kSeriesKinds> boxes_{};
  SeriesList series_ = kLiveSeries;
  SeriesPresence present_ = AllPresent();
};

}  // namespace vestrix::chart
