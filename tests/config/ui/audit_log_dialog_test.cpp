// The audit log as the window shows it: for the instrument connected or
// all, filtered, newest first, and saying whether its chain holds.
#include "config/ui/audit_log_dialog.h"

#include "audit/audit_log.h"
#include "config/ui/config_page.h"
#include "protocol/parameter_table.h"
#include "ui/number_edit.h"

#include "support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace vestrix::config {
namespace {

// The origin that every record appended in these tests carries.
const audit::Origin kOrigin{QStringLiteral("ewa"), QStringLiteral("lab-pc"), QStringLiteral("vestrix-cli"),
                            QStringLiteral("1.10")};

// Plain texts keep their %-placeholders so that assertions can spell out what the dialog fills in.
// For example, "holds %1" becomes "holds 3" for a chain of three records.
AuditLogWords Words() {
  return {"Audit log",
          "Only %1",
          "Find",
          {"Time", "User", "Program", "Instrument", "Parameter", "Before", "After", "Confirmed"},
          {"yes", "no", "not asked"},
          "holds %1",
          "none",
          "unreadable %1 %2 %3",
          "edited %1 %2 %3",
          "order %1 %2 %3",
          "missing %1",
          "cannot read %1",
          "last %1 of %2"};
}

class AuditLogDialogTest : public ::testing::Test {
 protected:
  // The log lives in a temporary directory made afresh for each test. No file exists until keep
  // appends to it.
  QString log() const { return dir.filePath(QStringLiteral("vestrix-audit.log")); }
  void keep(const char* serial, const char* parameter, const char* from, const char* to) {
    // Appends one confirmed write record, all with the same time stamp. nullopt means the append
    // succeeded.
    ASSERT_EQ(audit::AppendRecord(log(), kOrigin, {"write", serial, parameter, from, to, true, {}}, 1796900000000),
              std::nullopt);
  }
  // Returns the texts of one column from the top row down, assuming every cell has an item.
  static QStringList column(const QTableWidget* table, int c) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r) cells << table->item(r, c)->text();
    return cells;
  }
  QTemporaryDir dir;
};

TEST_F(AuditLogDialogTest, TheInstrumentsRecordsFilteredNewestFirst) {
  keep("VX-1", "TensCoef", "1", "2");
  keep("VX-2", "TensCoef", "1", "5");
  keep("VX-1", "TensUnit", "N", "KN");
  // With VX-1 as the connected serial, the filter to that instrument is on from the start. Only
  // its two records show, and the later one is on top.
  AuditLogDialog dialog(log(), QStringLiteral("VX-1"), Words());
  EXPECT_TRUE(dialog.onlyThis()->isChecked());
  EXPECT_EQ(column(dialog.table(), 4), QStringList({"TensUnit", "TensCoef"}));
  EXPECT_EQ(column(dialog.table(), 6), QStringList({"KN", "2"}));
  EXPECT_EQ(column(dialog.table(), 7), QStringList({"yes", "yes"}));
  // The chain count covers the whole file, including the VX-2 record the table hides.
  EXPECT_EQ(dialog.chainLabel()->text(), "holds 3");
  // Unticking the box shows the records of every instrument.
  dialog.onlyThis()->setChecked(false);
  EXPECT_EQ(column(dialog.table(), 3), QStringList({"VX-1", "VX-2", "VX-1"}));
  // The filter "coef" matches both TensCoef rows despite the capital C, and they still come newest
  // first.
  dialog.filter()->setText(QStringLiteral("coef"));
  EXPECT_EQ(column(dialog.table(), 6), QStringList({"5", "2"}));
}

TEST_F(AuditLogDialogTest, SaysWhereTheChainBreaks) {
  keep("VX-1", "TensCoef", "1", "2");
  keep("VX-1", "TensCoef", "2", "3");
  keep("VX-1", "TensCoef", "3", "4");
  QFile file(log());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray content = file.readAll();
  file.close();
  // Only the second record has the new value "3", so only that record changes, which breaks the
  // chain there.
  content.replace("\"new\":\"3\"", "\"new\":\"9\"");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
  file.close();
  // An empty serial means no instrument is connected.
  AuditLogDialog dialog(log(), QString(), Words());
  EXPECT_FALSE(dialog.onlyThis()->isEnabled());  // no instrument connected: all of them
  // Listed: the records as written; the edited one is named below them.
  EXPECT_EQ(column(dialog.table(), 6), QStringList({"4", "2"}));
  EXPECT_EQ(dialog.chainLabel()->text(), "edited 2 " + QDir::toNativeSeparators(log()) + " 2");
}

TEST_F(AuditLogDialogTest, AnEmptyLogSaysSo) {
  AuditLogDialog dialog(log(), QStringLiteral("VX-1"), Words());
  // log() was never written, so the dialog opens on a file that does not exist.
  EXPECT_EQ(dialog.table()->rowCount(), 0);
  EXPECT_EQ(dialog.chainLabel()->text(), "none");
}

class AuditLogInTheWindow : public testing::WindowFixture {};

// The configuration page's button opens the log of the instrument connected,
// in the window's words, with the change just sent.
TEST_F(AuditLogInTheWindow, OpensFromTheConfigurationPage) {
  plugInstrument();
  start();
  ASSERT_TRUE(connected());
  const protocol::Parameter& range = *protocol::FindParameterByName("TensRange");
  // Writing a rated capacity through the page leaves one audit record for the dialog to show.
  window->TabSheet4->row(range).edit->setText(QStringLiteral("500"));
  window->TabSheet4->writeRatedCapacity();
  QStringList seen;
  // Queued so it runs once the button has opened the dialog modally. click() returns only after
  // the dialog closes, so these checks run inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(testing::PumpUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    auto* dialog = qobject_cast<AuditLogDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen << dialog->windowTitle() << dialog->chainLabel()->text();
    for (int r = 0; r < dialog->table()->rowCount(); ++r) seen << dialog->table()->item(r, 4)->text();
    // Closing the dialog is what lets click() return.
    dialog->reject();
  });
  window->TabSheet4->auditLogButton()->click();
  // The title is the first ;-separated part of its message, the chain holds one record, and the
  // only row is TensRange.
  EXPECT_EQ(seen, QStringList({message("TXT_AUDIT_DIALOG").section(u';', 0, 0), message("TXT_AUDIT_HOLDS").arg(1),
                               "TensRange"}));
}

}  // namespace
}  // namespace vestrix::config
