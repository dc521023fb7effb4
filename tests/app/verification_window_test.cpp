// The window's guided verification on the simulated instrument's
// verification signal, its operator applying each load asked for: from the
// configuration page's button to the verdict, the certificate and the
// audit record; unplugged midway it is kept and resumed.
#include "app/verification_control.h"
#include "audit/audit_log.h"
#include "config/ui/config_page.h"
#include "files/small_file.h"

#include "support/pdf_text.h"
#include "support/qt_pump.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

namespace vestrix::testing {
namespace {

using verification::VerificationDialog;

class VerificationInTheWindow : public WindowFixture {
 protected:
  // The demo's instrument and operator: the loads asked for, read with a
  // gain error of that many %.
  std::shared_ptr<hid::sim::SimDevice> plugVerified(double gainError) {
    std::shared_ptr<hid::sim::SimDevice> device = plugInstrument();
    instruments.back()->withModel([&](sim::InstrumentModel& m) {
      m.setSignal(sim::Signal::Verification);
      m.setVerification(gainError, load);
      return 0;
    });
    return device;
  }

  VerificationDialog* open() {
    window->setDemoLoad([this](double force) { load->apply(force); });
    window->TabSheet4->verificationButton()->click();
    return window->verification().dialog();
  }

  // One series of the default points of 1000, judged by the class given.
  static void Fill(VerificationDialog& d, const QString& className) {
    d.field(VerificationDialog::Reference)->setText(QStringLiteral("Ref 2 kN"));
    d.field(VerificationDialog::Range)->setText(QStringLiteral("1000"));
    d.field(VerificationDialog::Temperature)->setText(QStringLiteral("21,5"));
    d.field(VerificationDialog::Operator)->setText(QStringLiteral("Anna"));
    d.seriesBox()->setValue(1);
    d.classBox()->setCurrentText(className);
  }

  static bool OnPage(const VerificationDialog& d, int page) { return d.pages()->currentIndex() == page; }

  std::shared_ptr<sim::DemoLoad> load = std::make_shared<sim::DemoLoad>();
};

TEST_F(VerificationInTheWindow, RunsFromTheConfigurationPageToItsVerdictCertificateAndAuditRecord) {
  plugVerified(0.3);
  start();
  ASSERT_TRUE(connected());
  EXPECT_EQ(window->TabSheet4->verificationLabel()->text(), QStringLiteral("Not verified yet"));
  VerificationDialog* d = open();
  ASSERT_NE(d, nullptr);
  Fill(*d, QStringLiteral("0.5"));
  d->start();
  ASSERT_TRUE(OnPage(*d, 1)) << d->message()->text().toStdString();
  EXPECT_TRUE(d->stepLabel()->text().contains(QStringLiteral("Step 1 of 7"))) << d->stepLabel()->text().toStdString();
  // The bar fills as the reading steadies at the second point's load.
  ASSERT_TRUE(PumpUntil([&] { return d->session() != nullptr && d->session()->stepIndex() == 1; }, 20000));
  EXPECT_DOUBLE_EQ(load->applied(), 200.0);
  ASSERT_TRUE(PumpUntil([&] { return d->steadiness()->value() >= 25; }, 20000));
  ASSERT_TRUE(PumpUntil([&] { return OnPage(*d, 2); }, 60000));
  EXPECT_DOUBLE_EQ(load->applied(), 0.0);  // unloaded at the end
  EXPECT_TRUE(d->verdictLabel()->text().contains(QStringLiteral("Class 0.5: met. Best class met: 0.5.")))
      << d->verdictLabel()->text().toStdString();
  ASSERT_EQ(d->readingsTable()->rowCount(), 6);
  for (int r = 1; r < 6; ++r) {
    const QString q = d->readingsTable()->item(r, 4)->text();  // %;F;X1;mean;q
    EXPECT_NEAR(q.toDouble(), 0.30, 0.05) << r;
  }

  d->saveCertificateTo(QDir(settings.folder()).filePath(QStringLiteral("cert.pdf")));
  EXPECT_TRUE(d->message()->text().startsWith(QStringLiteral("Written:"))) << d->message()->text().toStdString();
  const files::SmallFile csv =
      files::ReadSmallFile(QDir(settings.folder()).filePath(QStringLiteral("cert.csv")), 1 << 20);
  EXPECT_TRUE(csv.content.startsWith("series;pass;point_percent;load;reading"));
  if (const std::optional<QString> pdf = PdfFileText(QDir(settings.folder()).filePath(QStringLiteral("cert.pdf")))) {
    EXPECT_TRUE(pdf->contains(QStringLiteral("Best class met: 0.5")));
  }
  EXPECT_TRUE(csv.content.contains("increasing"));
  // Kept: the audit log has it, the configuration page says it.
  const files::SmallFile log = files::ReadSmallFile(audit::AuditLogPathBeside(settings.path()), 1 << 20);
  EXPECT_TRUE(log.content.contains("\"event\":\"verification\"")) << log.content.toStdString();
  const audit::LogCheck check = audit::VerifyLog(audit::AuditLogPathBeside(settings.path()));
  EXPECT_TRUE(check.intact()) << (check.unreadable ? check.unreadable->toStdString()
                                  : check.broken   ? check.broken->reason.toStdString()
                                                   : "");
  EXPECT_TRUE(window->TabSheet4->verificationLabel()->text().contains(QStringLiteral(", class 0.5")))
      << window->TabSheet4->verificationLabel()->text().toStdString();
  d->close();
}

// Unplugged in the middle, nothing done is lost: the dialog goes back to
// its setup offering to resume, and resumed it goes on where it stopped.
TEST_F(VerificationInTheWindow, UnpluggedMidwayItIsKeptAndResumedWhereItStopped) {
  std::shared_ptr<hid::sim::SimDevice> device = plugVerified(0.3);
  start();
  ASSERT_TRUE(connected());
  VerificationDialog* d = open();
  ASSERT_NE(d, nullptr);
  Fill(*d, QStringLiteral("1"));
  d->start();
  ASSERT_TRUE(PumpUntil([&] { return d->session() != nullptr && d->session()->stepIndex() == 2; }, 20000));
  bus.unplug(device);
  ASSERT_TRUE(PumpUntil([&] { return disconnected(); }));
  EXPECT_TRUE(OnPage(*d, 0));
  EXPECT_EQ(d->message()->text(), message("TXT_VERIFY_GONE"));
  EXPECT_FALSE(d->resumeButton()->isHidden());
  EXPECT_FALSE(d->result());

  device = bus.plug(device->spec());
  ASSERT_TRUE(PumpUntil([&] { return connected(); }));
  d->resume();
  ASSERT_TRUE(OnPage(*d, 1));
  EXPECT_EQ(d->session()->stepIndex(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return OnPage(*d, 2); }, 60000));
  EXPECT_TRUE(d->result()->classMet);
  EXPECT_EQ(d->result()->taken.size(), 7u);
  d->close();
}

// What cannot be run says why and starts nothing; skip and repeat move
// between the steps.
TEST_F(VerificationInTheWindow, ASetupThatCannotRunSaysWhyAndTheStepsCanBeSkippedAndRepeated) {
  plugVerified(0.3);
  start();
  ASSERT_TRUE(connected());
  VerificationDialog* d = open();
  ASSERT_NE(d, nullptr);
  Fill(*d, QStringLiteral("1"));
  d->field(VerificationDialog::Operator)->clear();
  d->start();
  EXPECT_TRUE(OnPage(*d, 0));
  EXPECT_TRUE(d->message()->text().contains(QStringLiteral("operator"))) << d->message()->text().toStdString();
  d->field(VerificationDialog::Operator)->setText(QStringLiteral("Anna"));
  d->field(VerificationDialog::Points)->setText(QStringLiteral("0,50,100"));
  d->start();
  EXPECT_TRUE(d->message()->text().contains(QStringLiteral("at least 5"))) << d->message()->text().toStdString();
  d->field(VerificationDialog::Points)->setText(QStringLiteral("0,20,40,60,80,100"));
  d->start();
  ASSERT_TRUE(OnPage(*d, 1));
  d->skip();
  d->skip();
  EXPECT_EQ(d->session()->stepIndex(), 2u);
  EXPECT_DOUBLE_EQ(load->applied(), 400.0);
  d->repeatLast();
  EXPECT_EQ(d->session()->stepIndex(), 1u);
  EXPECT_DOUBLE_EQ(load->applied(), 200.0);
  d->stop();
  EXPECT_TRUE(OnPage(*d, 0));
  EXPECT_FALSE(d->resumeButton()->isHidden());  // what was done is kept
  d->discard();
  EXPECT_TRUE(d->resumeButton()->isHidden());
  d->close();
}

// Without an instrument there is nothing to verify: said, no dialog.
TEST_F(VerificationInTheWindow, WithoutAnInstrumentItSaysSo) {
  start();
  window->TabSheet4->verificationButton()->click();
  EXPECT_EQ(window->verification().dialog(), nullptr);
  EXPECT_EQ(panel(0), message("TXT_VERIFY_NO_INSTRUMENT"));
}

}  // namespace
}  // namespace vestrix::testing
