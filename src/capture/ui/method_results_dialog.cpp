/*
 * Builds and runs a modal dialog that edits a method's results choice and the lower and upper
 * limit of each figure, and returns the edited pair only when OK is accepted. Text shows numbers
 * in the caller's decimal separator. Read turns them back through ParseNumber and marks any box
 * that holds no number. The OK handler reads every box into a copy of the input, and a bad or
 * missing required value keeps the dialog open, so the caller gets either nullopt or a fully read
 * result.
 */
#include "capture/ui/method_results_dialog.h"

#include "numbers/number_input.h"
#include "ui/number_edit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace vestrix::capture {

namespace {

// Formats with up to 15 significant digits and swaps the point for the separator, e.g. 2.5 with
// ',' gives "2,5"; none gives an empty box.
QString Text(const std::optional<double>& v, QChar separator) {
  if (!v) return {};
  QString text = QString::number(*v, 'g', 15);
  if (separator != u'.') text.replace(u'.', separator);
  return text;
}

// A box's number: nullopt for an empty box, false when it holds no number.
bool Read(ui::NumberEdit* box, QChar separator, std::optional<double>* out) {
  const QString text = box->text().trimmed();
  // out is reset first so an empty box yields none rather than a value left from an earlier read.
  out->reset();
  if (!text.isEmpty()) *out = numbers::ParseNumber(text, separator);
  const bool ok = text.isEmpty() || out->has_value();
  // The mark is set or cleared on every read, so a box fixed since the last OK loses its mark.
  box->setInvalid(!ok);
  return ok;
}

}  // namespace

std::optional<MethodResults> EditMethodResults(QWidget* parent, const QString& method, const MethodResults& results,
                                               const MethodResultsWords& words, QChar separator) {
  const auto& [choice, limits] = results;
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("MethodResultsDialog"));
  dialog.setWindowTitle(words.captions.value(0) + QStringLiteral(" – ") + method);
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const auto box = [&](const char* name, const std::optional<double>& value) {
    auto* b = new ui::NumberEdit(&dialog);
    b->setObjectName(QLatin1String(name));
    b->setText(Text(value, separator));
    // Clicking a box clears its mark at once, before the next OK reads it again.
    QObject::connect(b, &ui::NumberEdit::clicked, b, [b] { b->setInvalid(false); });
    return b;
  };
  auto* rateFrom = box("RateFrom", choice.rateFromPercent);
  auto* rateTo = box("RateTo", choice.rateToPercent);
  auto* workTo = new QComboBox(&dialog);
  workTo->setObjectName(QStringLiteral("WorkTo"));
  workTo->addItems(words.workTo);
  // Item 1 stands for End and any other item for Peak, the same mapping the OK handler reads back.
  workTo->setCurrentIndex(choice.workTo == figures::WorkTo::End ? 1 : 0);
  auto* windowBy = new QComboBox(&dialog);
  windowBy->setObjectName(QStringLiteral("StiffnessBy"));
  windowBy->addItems(words.windowBy);
  // The enum's value is used as the item index, so the order of words.windowBy must follow
  // figures::WindowBy.
  windowBy->setCurrentIndex(static_cast<int>(choice.stiffnessBy));
  auto* windowFrom = box("StiffnessFrom", choice.stiffnessFrom);
  auto* windowTo = box("StiffnessTo", choice.stiffnessTo);
  auto* atSeconds = box("ForceAtSeconds", choice.forceAtSeconds);
  auto* atMm = box("ForceAtMm", choice.forceAtMm);
  auto* mmAt = box("MmAtForce", choice.mmAtForce);
  // Caption 0 is the title, so the nine rows take captions 1 to 9 in the order listed; captions 10
  // to 12 head the limits grid.
  int caption = 1;
  for (QWidget* w : std::initializer_list<QWidget*>{rateFrom, rateTo, workTo, windowBy, windowFrom, windowTo, atSeconds,
                                                    atMm, mmAt}) {
    form->addRow(words.captions.value(caption++), w);
  }
  // A result a row: its lower and upper limit.
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(words.captions.value(10 + c), &dialog), 0, c);
  // One pair of boxes per figure column; their object names join Lower_ or Upper_ with the
  // figure's key.
  std::array<std::pair<ui::NumberEdit*, ui::NumberEdit*>, figures::kFigureColumns> limitBoxes{};
  for (std::size_t r = 0; r < limitBoxes.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    grid->addWidget(new QLabel(words.figures.value(static_cast<int>(r)), &dialog), row, 0);
    const QByteArray key = figures::kFigureKeys[r];
    limitBoxes[r] = {box(("Lower_" + key).constData(), limits[r].lower),
                     box(("Upper_" + key).constData(), limits[r].upper)};
    grid->addWidget(limitBoxes[r].first, row, 1);
    grid->addWidget(limitBoxes[r].second, row, 2);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  // Edits go into a copy, so cancelling leaves the caller's results as they were.
  MethodResults edited = results;
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    auto& [c, l] = edited;
    bool ok = true;
    std::optional<double> v;
    // Shares and the window's ends are needed; the points and limits may be none.
    for (const auto& [b, out] : {std::pair{rateFrom, &c.rateFromPercent}, std::pair{rateTo, &c.rateToPercent},
                                 std::pair{windowFrom, &c.stiffnessFrom}, std::pair{windowTo, &c.stiffnessTo}}) {
      // Read accepts an empty box, but these four need a value, so the mark is set again here to
      // cover an empty box, which Read left unmarked.
      const bool read = Read(b, separator, &v) && v.has_value();
      b->setInvalid(!read);
      // On failure the copy keeps its earlier value for that field.
      if (read) *out = *v;
      ok &= read;
    }
    for (const auto& [b, out] :
         {std::pair{atSeconds, &c.forceAtSeconds}, std::pair{atMm, &c.forceAtMm}, std::pair{mmAt, &c.mmAtForce}}) {
      // An empty point box sets its field to none.
      ok &= Read(b, separator, out);
    }
    for (std::size_t r = 0; r < limitBoxes.size(); ++r) {
      ok &= Read(limitBoxes[r].first, separator, &l[r].lower);
      ok &= Read(limitBoxes[r].second, separator, &l[r].upper);
    }
    c.workTo = workTo->currentIndex() == 1 ? figures::WorkTo::End : figures::WorkTo::Peak;
    // currentIndex is -1 when the box has no items; max keeps the cast at 0.
    c.stiffnessBy = static_cast<figures::WindowBy>(std::max(0, windowBy->currentIndex()));
    // Every box is read before this test, so all the bad boxes are marked at once.
    if (ok) dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return edited;
}

}  // namespace vestrix::capture
