#pragma once

#include "capture/capture_rules.h"
#include "capture/ui/capture_results_model.h"
#include "ui/window_page.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vestrix::ui {
class NumberEdit;
}

namespace vestrix::capture {

// The controls of the test capture under the plot: the box that arms it,
// its rules in boxes of their own, Clear and Export, the results table and
// the batch line. It holds no tests: the Charts page feeds it.
class CapturePanel : public QWidget {
  Q_OBJECT

 public:
  // The rule boxes, in order.
  enum Field { Start, End, Break, Longest, Before, After, Lower, Upper };
  static constexpr int kFields = 8;

  explicit CapturePanel(QWidget* parent = nullptr);

  QCheckBox* armBox() const { return armBox_; }
  // Tension or compression.
  QComboBox* directionList() const { return directionList_; }
  QComboBox* unitList() const { return unitList_; }
  ui::NumberEdit* box(Field field) const { return boxes_[field]; }
  QPushButton* clearButton() const { return clearButton_; }
  QPushButton* exportButton() const { return exportButton_; }
  // The chosen test's samples to a file, and the test report.
  QPushButton* samplesButton() const { return samplesButton_; }
  QPushButton* reportButton() const { return reportButton_; }
  // What the page shows above: the time plot, the tests overlaid or the
  // batch's statistics (chart::ChartView).
  QComboBox* viewList() const { return viewList_; }
  QTableView* table() const { return table_; }
  QLabel* batchLabel() const { return batchLabel_; }
  // The test under way, when there is one.
  QLabel* openLabel() const { return openLabel_; }
  CaptureResultsModel* results() const { return results_; }
  QLabel* label(Field field) const { return labels_[field]; }
  // Its controls whose state the settings file keeps: the box that arms it,
  // the direction and the rules' boxes (named as their keys).
  std::vector<ui::SettingsRow> settingsRows() const;

  // The unit of the levels and limits, after their captions ("[N]"); ""
  // for none. Call again after the captions were translated.
  void setValueUnit(const QString& unit);

  // The rules the boxes give in the direction chosen, read in the user's
  // decimal separator. A box that holds nothing its rule can use turns
  // light red, and that rule keeps its value from `current`; limits that
  // cross keep both their values, the box edited last turning red.
  capture::CaptureSettings rules(const capture::CaptureSettings& current, QChar separator) const;
  // The results table's columns as wide as their numbers and headings need.
  void fitColumns();
  // The boxes and the direction showing these rules (numbers in the
  // user's separator), none of them red.
  void showRules(const capture::CaptureSettings& rules, QChar separator);
  // The unit chosen for the tests ("" the instrument's, else a method's
  // symbol), and one put in the list without it counting as an edit.
  QString chosenUnit() const;
  void showUnit(const QString& unit);
  // A lab's batch: New batch, Finish batch, and what the batch is.
  QPushButton* newBatchButton() const { return newBatchButton_; }
  QPushButton* methodsButton() const { return methodsButton_; }
  QPushButton* finishBatchButton() const { return finishBatchButton_; }
  QLabel* labBatchLabel() const { return labBatchLabel_; }

 signals:
  // A box was left after an edit, or the capture armed or disarmed.
  void rulesEdited();
  // A click on a test's row.
  void testChosen(int row);
  // The context menu of a test's row, at a place on the screen.
  void testMenuAsked(int row, const QPoint& where);
  // Another view was chosen in the list.
  void viewChosen(int view);

 private:
  QCheckBox* armBox_;
  QComboBox* directionList_;
  QComboBox* unitList_;
  std::array<ui::NumberEdit*, kFields> boxes_{};
  std::array<QLabel*, kFields> labels_{};
  QString unitSuffix_;  // as it stands after the captions
  QPushButton* clearButton_;
  QPushButton* exportButton_;
  QPushButton* samplesButton_;
  QPushButton* reportButton_;
  QPushButton* newBatchButton_;
  QPushButton* methodsButton_;
  QPushButton* finishBatchButton_;
  QLabel* labBatchLabel_;
  QComboBox* viewList_;
  QTableView* table_;
  QLabel* batchLabel_;
  QLabel* openLabel_;
  CaptureResultsModel* results_;
  std::optional<capture::RuleField> lastEdited_;
};

}  // namespace vestrix::capture
