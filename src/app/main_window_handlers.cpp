/*
 * Carries out TFMain's control handlers and the answers it owes the device link, the recording and
 * the Charts page. Each report from the instrument goes to the link's dispatcher and then to the
 * sharing. The link calls back here through setConnected, showValue, valueReplied and
 * measurementReceived, and these pass the data on to the pages through their TabSheet pointers.
 * Requests travel the other way through link_. The audit log and the report header take the
 * instrument's serial only while the link reports it connected.
 */
#include "app/audit_keeping.h"
#include "app/main_window.h"
#include "app/program_settings_page.h"
#include "audit/audit_log.h"
#include "config/ui/audit_log_dialog.h"
#include "config/ui/config_page.h"
#include "device/command_sender.h"
#include "device/instrument_texts.h"
#include "measure/ui/display_page.h"
#include "protocol/firmware_version.h"
#include "record/ui/acquisition_page.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

// The handlers named after the window's controls and components, and the
// window's answers to what the device link, the recording and the Charts
// page ask of it: each a call into the page or part that does the work.
namespace vestrix::app {

void TFMain::BitBtn1Click() {
  // PlayStop flips between 0 and 1 on each click, before the Charts page is told.
  PlayStop = PlayStop == 0 ? 1 : 0;
  TabSheet2->followFlag();
}
void TFMain::BitBtn4Click() { TabSheet1->resetMinMax(); }
void TFMain::SpeedButton3Click(const protocol::Parameter& parameter) { TabSheet4->read(parameter); }
void TFMain::SpeedButton5Click() { TabSheet4->writeRatedCapacity(); }
void TFMain::BitBtn3Click() { TabSheet4->tare(); }
void TFMain::BitBtn5Click() { TabSheet4->calibrateInput(); }
void TFMain::BoxTensConstClick(ui::NumberEdit* sender) { TabSheet4->editClicked(sender); }
void TFMain::WriteFloatParameter(ui::NumberEdit* box, std::uint8_t writeCode, float upper, float lower) {
  TabSheet4->writeFloat(box, writeCode, upper, lower);
}
void TFMain::WriteIndexParameter(QComboBox* list, std::uint8_t writeCode, int offset) {
  TabSheet4->writeList(list, writeCode, offset);
}
// Each DataTimer tick sends one measurement request through the link.
void TFMain::DataTimerTimer() { sendRequest(protocol::kReadMeasurement); }
void TFMain::SendCommand(const std::uint8_t* source, std::uint32_t n) {
  device::SendCommand(ActiveDevice(), source, n);
}
// The device and report id are not used; the same bytes go first to the link's dispatcher and then
// to the sharing.
void TFMain::HandleDeviceReport(hid::HidDevice&, std::uint8_t, const std::uint8_t* data, std::uint16_t size) {
  link_->dispatch(data, size);
  sharing_->instrumentMessage(data, size);
}
bool TFMain::HidDeviceController1Enumerate(hid::HidDevice& device, int index) {
  return link_->enumerate(device, index);
}
void TFMain::HidDeviceController1DeviceChange(hid::HidDeviceController& sender) { link_->deviceChange(sender); }
// Selector positions start at 0 and the translator's languages at 1, so position 0 (Polski) is
// language 1 and position 1 (English) is language 2.
void TFMain::LangCombo1Change(int index) { Translator1->setActiveLanguage(index + 1); }
void TFMain::RecordingStep() { recording_->step(link_->sample()); }
void TFMain::Checkbox_AcquistionClick() { recording_->runChanged(); }
void TFMain::Button_SaveFilePathClick() { recording_->chooseFile(); }

// Both through the link, which sends while connected, by the transmitter
// above: CommandBuffer, then SendCommand.
void TFMain::sendRequest(std::uint8_t code) { link_->request(code); }
void TFMain::sendCommand(const protocol::Command& command) { link_->write(command); }

// The link has started or stopped DataTimer already.
void TFMain::setConnected(bool connected) {
  // Connected is stored as 255 and disconnected as 0; the code here only tests it for non-zero.
  DeviceConnected = connected ? 255 : 0;
  // The Charts page gets the link's unit before it hears that the connection started or ended.
  TabSheet2->setUnit(link_->unit());
  connected ? TabSheet2->connectionStarted() : TabSheet2->connectionEnded();
  recording_->refreshStatus();
  // The verification is told only when it exists; the recording and the sharing are always told.
  if (verification_) verification_->connectionChanged(connected);
  sharing_->connectionChanged();
}

void TFMain::showInstrumentIdentity() {
  const auto message = [this](const QString& id) { return LookupMessage(id); };
  // Without a connection the identity is made for no instrument, and the verification label is
  // added only to an identity that is not empty.
  QString identity = device::IdentityText(DeviceConnected != 0 ? link_->instrument() : nullptr, message);
  // When it was last verified, beside who it is.
  if (!identity.isEmpty()) identity += QLatin1Char('\n') + TabSheet4->verificationLabel()->text();
  StatusBar->setPanelNote(1, identity);
}

void TFMain::instrumentRefused(const device::Refusal& refusal) {
  const device::StatusLine line = device::RefusalLine(
      refusal, [this](const QString& id) { return LookupMessage(id); }, QCoreApplication::applicationDirPath());
  setStatusText(0, line.text, line.paths);
}

void TFMain::deviceListChanged(const std::vector<device::DeviceLine>& lines) { TabSheet5->showDevices(lines); }
void TFMain::showStatus(const QString& identifier) { setStatusText(0, LookupMessage(identifier)); }
void TFMain::showValue(const protocol::Parameter& parameter, const QString& text) {
  TabSheet4->showValue(parameter, text);
}
void TFMain::selectChoice(const protocol::Parameter& parameter, int position) {
  TabSheet4->selectChoice(parameter, position);
}

void TFMain::valueReplied(const protocol::ParameterValue& value) {
  TabSheet4->keepValue(value);
  // Only the reply to the unit read changes the Charts page's unit; every reply is kept by the
  // configuration page.
  if (value.parameter->readCode == protocol::kTensUnitRead) TabSheet2->setUnit(link_->unit());
}

// Every change sent from the configuration page to the instrument goes to
// the audit log; one the log could not keep is said at once.
void TFMain::keepConfigChange(const config::ConfigChange& change) {
  hid::HidDevice* instrument = link_->instrument();
  if (instrument == nullptr || !link_->connected()) return;  // nothing left the PC
  const QString serial = QString::fromStdU16String(instrument->SerialNumber());
  // KeepConfigChange returns nothing on success, or else the reason it failed; that reason fills
  // the second placeholder, after the parameter's name.
  if (const std::optional<QString> failed =
          KeepConfigChange(ConfigFilePath, change, serial, QDateTime::currentMSecsSinceEpoch())) {
    setStatusText(0, LookupMessage(QStringLiteral("IDS_AUDIT_NOT_KEPT")).arg(change.parameter, *failed));
  }
}

void TFMain::keepSealedBatch(const QString& folder, const QString& serial) {
  // This works like keepConfigChange but checks no connection: the caller supplies the serial, and
  // the folder names the batch in the message.
  if (const std::optional<QString> failed =
          KeepSealedBatch(ConfigFilePath, folder, serial, QDateTime::currentMSecsSinceEpoch())) {
    setStatusText(0, LookupMessage(QStringLiteral("IDS_AUDIT_NOT_KEPT")).arg(folder, *failed));
  }
}

config::AuditLogWords TFMain::auditLogWords() const {
  const auto text = [this](const char* id) { return LookupMessage(QString::fromLatin1(id)); };
  // The dialog text holds three parts separated by ';'. value() returns an empty string for any
  // missing part, so a text with only two parts leaves the third word empty.
  const QStringList dialog = text("TXT_AUDIT_DIALOG").split(u';');
  return {dialog.value(0),
          dialog.value(1),
          dialog.value(2),
          text("TXT_AUDIT_COLUMNS").split(u';'),
          text("TXT_AUDIT_CONFIRMED").split(u';'),
          text("TXT_AUDIT_HOLDS"),
          text("TXT_AUDIT_NONE"),
          text("TXT_AUDIT_BROKEN_UNREADABLE"),
          text("TXT_AUDIT_BROKEN_EDITED"),
          text("TXT_AUDIT_BROKEN_ORDER"),
          text("TXT_AUDIT_BROKEN_MISSING"),
          text("TXT_AUDIT_UNREADABLE"),
          text("TXT_AUDIT_SHOWN_LAST")};
}

void TFMain::showAuditLog() {
  hid::HidDevice* instrument = link_->instrument();
  const QString serial =
      instrument != nullptr && link_->connected() ? QString::fromStdU16String(instrument->SerialNumber()) : QString();
  config::AuditLogDialog dialog(audit::AuditLogPathBeside(ConfigFilePath), serial, auditLogWords(), this);
  // exec() returns only when the dialog closes, so the dialog on the stack lives exactly that
  // long.
  dialog.exec();
}

// Measuring means only that DataTimer is running; the link starts and stops it.
bool TFMain::measuring() { return DataTimer->isActive(); }
capture::ReportHeader TFMain::reportHeader() {
  capture::ReportHeader header;
  // With this suffix the program reads "VESTRIX PC - 1.10".
  header.program = QStringLiteral("VESTRIX PC") + kVersionSuffix;
  // The instrument as it names itself, while it is connected.
  if (hid::HidDevice* instrument = link_->instrument(); instrument != nullptr && link_->connected()) {
    header.instrument = QString::fromStdU16String(instrument->ProductName());
    header.firmware = protocol::FirmwareText(instrument->VersionNumber());
    header.serial = QString::fromStdU16String(instrument->SerialNumber());
  }
  return header;
}
QString TFMain::recordFilePath() { return recording_->filePath(); }
// The recording control works out the period from DataTimer's current interval.
std::int64_t TFMain::recordPeriodMs() { return recording_->recordPeriodMs(DataTimer->interval()); }

void TFMain::measurementReceived(const protocol::MeasurementSample& sample) {
  // The order is fixed: the display first, then the verification with the force value, then one
  // recording step, then the Charts page stamped with monotonic milliseconds.
  TabSheet1->show(sample, decimalSeparator_);
  if (verification_) verification_->feed(sample.tensValue);
  RecordingStep();
  TabSheet2->addMeasurement(sample, MonotonicClockMs());
}

}  // namespace vestrix::app
