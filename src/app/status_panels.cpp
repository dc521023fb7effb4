/*
 * Lays out the status bar's labels at fixed widths from the left, and keeps each label's shown
 * text and tooltip in step with its stored text, paths and note. Every change of text, note, width
 * or font goes through fit. fit shortens the named paths to the room there is, and puts the whole
 * text in the tooltip only when it had to be shortened.
 */
#include "app/status_panels.h"

#include "ui/path_elision.h"

#include <QEvent>

#include <algorithm>

namespace vestrix::app {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  int left = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Panel%1").arg(i));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setIndent(3);
    // Placed by hand rather than by a layout, 2 pixels below the top: with widths 400 and 50 the
    // second panel starts at x 400.
    label->setGeometry(left, 2, kPanelWidths[i], kHeight - 2);
    left += kPanelWidths[i];
    panels_[i].label = label;
  }
}

void StatusPanels::resizeEvent(QResizeEvent*) {
  // The last panel reaches the right edge, as status bars do.
  QLabel* last = panels_.back().label;
  // Never narrower than its fixed width: in a 600-pixel bar the last panel takes 600 - 400 = 200,
  // and in a 300-pixel bar it still takes 50.
  last->setFixedWidth(std::max(kPanelWidths.back(), width() - last->x()));
  fit(panels_.back());
}

void StatusPanels::changeEvent(QEvent* event) {
  // Each language has its own face: what fits changes with it.
  if (event->type() == QEvent::FontChange) {
    for (Panel& panel : panels_) fit(panel);
  }
  QWidget::changeEvent(event);
}

QString StatusPanels::panelText(int panel) const { return panels_.at(panel).text; }

QString StatusPanels::shownText(int panel) const { return panels_.at(panel).label->text(); }

int StatusPanels::panelWidth(int panel) const { return panels_.at(panel).label->width(); }

int StatusPanels::textWidth(int panel) const {
  const QLabel* label = panels_.at(panel).label;
  // The indent is taken off both sides of the contents, not just the left.
  return label->contentsRect().width() - 2 * label->indent();
}

void StatusPanels::setPanelText(int panel, const QString& text, const QStringList& paths) {
  Panel& p = panels_.at(panel);
  p.text = text;
  p.paths = paths;
  fit(p);
}

void StatusPanels::setPanelNote(int panel, const QString& note) {
  Panel& p = panels_.at(panel);
  p.note = note;
  fit(p);
}

QString StatusPanels::panelTip(int panel) const { return panels_.at(panel).label->toolTip(); }

void StatusPanels::fit(Panel& panel) {
  // The index is the panel's position in panels_, so fit must be given an element of that array.
  const int index = static_cast<int>(&panel - panels_.data());
  const QString shown = ui::FitNamingPaths(panel.text, panel.paths, panel.label->fontMetrics(), textWidth(index));
  // Set only on a change, so an unchanged text causes no relayout or repaint.
  if (panel.label->text() != shown) panel.label->setText(shown);
  QStringList lines;
  // The whole text goes in the tooltip only when the panel shows less than it.
  if (shown != panel.text) lines << panel.text;
  if (!panel.note.isEmpty()) lines << panel.note;
  const QString tip = lines.join(QLatin1Char('\n'));
  if (panel.label->toolTip() != tip) panel.label->setToolTip(tip);
}

}  // namespace vestrix::app
