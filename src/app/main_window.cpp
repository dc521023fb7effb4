#include "app/main_window.h"

#include "app/error_box.h"
#include "app/program_settings_page.h"
#include "app/qt_translation.h"
#include "app/share_control.h"
#include "app/status_panels.h"
#include "app/window_settings.h"
#include "batch/batch_journal.h"
#include "clock/iso_time.h"
#include "clock/local_clock.h"
#include "config/ui/backup_transfer.h"
#include "config/ui/config_page.h"
#include "i18n/language_combo.h"
#include "i18n/lookup_message.h"
#include "i18n/translation_table.h"
#include "measure/force_unit.h"
#include "measure/ui/display_page.h"
#include "methods/method_book.h"
#include "options/command_line.h"
#include "protocol/firmware_version.h"
#include "record/ui/acquisition_page.h"
#include "record/ui/recording_group.h"
#include "report/report_pdf.h"
#include "report/report_words.h"
#include "settings/config_location.h"
#include "settings/ini_file.h"
#include "share/local_channel.h"
#include "ui/app_icon.h"
#include "ui/button_tabs.h"
#include "ui/placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace vestrix::app {

TFMain* FMain = nullptr;

TFMain::TFMain(hid::Platform& platform, QString configFilePath, ProgramFiles files)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      decimalSeparator_(QLocale::system().decimalPoint().at(0)),
      configFileOverride_(std::move(configFilePath)),
      files_(std::move(files)) {
  LocalClock = clock::LocalClockNow;
  MonotonicClockMs = clock::MonotonicMsNow;
  SaveDialog = [this] {
    return record::AskRecordFile(this, LookupMessage(QStringLiteral("TXT_DIALOG_RECORD_FILE")),
                                 TabSheet5->recordingGroup()->fileEdit()->text());
  };
  FMain = this;
  setObjectName(QStringLiteral("FMain"));
  // The controller posts its start-up pass; it runs once the event loop does.
  link_ = std::make_unique<device::InstrumentLink>(platform, gui_, static_cast<device::DiscoveryHost&>(*this),
                                                   static_cast<protocol::MessageSink&>(*this));
  HidDeviceController1 = &link_->controller();
  DataTimer = &link_->pollTimer();
  DataTimer->setObjectName(QStringLiteral("DataTimer"));
  sharing_ = std::make_unique<share::InstrumentSharing>(
      *link_, [this] { return ShareAddress ? ShareAddress() : share::ServerAddress(files_.simulated, nullptr); });
  buildFrame();
  // The window's texts are the English ones: nothing is applied yet.
  translator_ = std::make_unique<i18n::Translator>(this, i18n::BuiltinTranslationTable(), QStringLiteral("TFMain"),
                                                   i18n::kEnglish);
  Translator1 = translator_.get();
  wirePages();

  // An error here (a "Language" the table does not have) goes to the error
  // box and ends FormCreate where it stands; the window opens all the same.
  RunGuarded([this] { FormCreate(); });
}

TFMain::~TFMain() {
  // Readers stop before the controls their reports reach go away.
  link_->shutDown();
  if (FMain == this) FMain = nullptr;
}

void TFMain::buildFrame() {
  setWindowTitle(kApplicationTitle);
  // Opens at its first size, which is also the least it lays out well in;
  // larger, the pages give the room to what holds data.
  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  setWindowIcon(ui::AppIcon());
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setAutoFillBackground(true);

  PageControl1 = ui::Place<QTabWidget>(this, "PageControl1", 8, 8, 623, 592);
  PageControl1->setDocumentMode(true);
  // Built in the window, so that captions size themselves in its font.
  TabSheet1 = new measure::DisplayPage(*this, this);
  TabSheet2 = new chart::ChartsPage(PlayStop, *this, this);
  TabSheet3 = new record::AcquisitionPage(this);
  TabSheet4 = new config::ConfigPage(*this, this);
  TabSheet5 = new ProgramSettingsPage(this);
  PageControl1->addTab(TabSheet1, QStringLiteral("Display"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Charts"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Data acquisition"));
  PageControl1->addTab(TabSheet4, QStringLiteral("Device configuration"));
  PageControl1->addTab(TabSheet5, QStringLiteral("Program settings"));
  showCharts(false);
  ui::DrawTabsAsButtons(PageControl1->tabBar());
  LangCombo1 = TabSheet5->languageSelector();

  StatusBar = new StatusPanels(this);
  StatusBar->setFont(font);  // its own font: the languages give it their own face
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(0, kClientHeight - StatusPanels::kHeight, kClientWidth, StatusPanels::kHeight);
}

void TFMain::wirePages() {
  setDecimalSeparator(decimalSeparator_);
  recording_ = new record::RecordingControl(*TabSheet3, *TabSheet5->recordingGroup(), *this, this);
  // The controls reach the handlers named after them, which call into their pages.
  recording_->onRunClicked = [this] { Checkbox_AcquistionClick(); };
  recording_->onFileClicked = [this] { Button_SaveFilePathClick(); };
  TabSheet1->onResetClicked = [this] { BitBtn4Click(); };
  TabSheet4->handlers = {
      .read = [this](const protocol::Parameter& p) { SpeedButton3Click(p); },
      .writeFloat = [this](ui::NumberEdit* box, std::uint8_t code, float upper,
                           float lower) { WriteFloatParameter(box, code, upper, lower); },
      .writeRatedCapacity = [this] { SpeedButton5Click(); },
      .writeList = [this](QComboBox* list, std::uint8_t code, int offset) { WriteIndexParameter(list, code, offset); },
      .tare = [this] { BitBtn3Click(); },
      .calibrateInput = [this] { BitBtn5Click(); },
      .editClicked = [this](ui::NumberEdit* box) { BoxTensConstClick(box); }};
  TabSheet4->onChange = [this](const config::ConfigChange& change) { keepConfigChange(change); };
  TabSheet4->onAuditLog = [this] { showAuditLog(); };
  TabSheet4->say = [this](const QString& text) { setStatusText(0, text, {}); };
  TabSheet4->message = [this](const QString& identifier) { return LookupMessage(identifier); };
  TabSheet4->connected = [this] { return ActiveDevice() != nullptr; };
  const auto instrumentSerial = [this] {
    hid::HidDevice* instrument = link_->instrument();
    return instrument != nullptr ? QString::fromStdU16String(instrument->SerialNumber()).toStdString() : std::string();
  };
  TabSheet4->backups().serial = instrumentSerial;
  TabSheet4->backups().origin = [this, instrumentSerial] {
    hid::HidDevice* instrument = link_->instrument();
    return config::BackupOrigin{"vestrix-pc " + options::kVersion,
                                clock::IsoText(QDateTime::currentMSecsSinceEpoch()).toStdString(),
                                instrument != nullptr ? instrument->portPath() : std::string(), instrumentSerial()};
  };
  verification_ = std::make_unique<VerificationControl>(
      this, VerificationControl::Host{
                [this] { return ConfigFilePath; }, [this](const QString& id) { return LookupMessage(id); },
                [this]() -> std::optional<verification::InstrumentIdentity> {
                  hid::HidDevice* instrument = link_->instrument();
                  if (instrument == nullptr || DeviceConnected == 0) return std::nullopt;
                  return verification::InstrumentIdentity{QString::fromStdU16String(instrument->SerialNumber()),
                                                          protocol::FirmwareText(instrument->VersionNumber()),
                                                          measure::UnitSymbol(link_->unit())};
                },
                [this] { return Translator1->ActiveLanguage(); }, [this] { return decimalSeparator_; },
                [this](const QString& line) { setStatusText(0, line); }});
  verification_->onLastVerified = [this](const VerificationControl::LastVerified& last) {
    TabSheet4->showLastVerified(last.text, last.due);
    showInstrumentIdentity();
  };
  TabSheet4->onVerification = [this] { verification_->open(); };
  TabSheet2->labBatch().onSealed = [this](const QString& folder, const QString& serial) {
    keepSealedBatch(folder, serial);
  };
  // The device link's events reach the handlers named after its parts.
  link_->installHandlers(
      hid::HidDeviceController::EnumerateHandler::Bind<&TFMain::HidDeviceController1Enumerate>(this),
      hid::HidDeviceController::NotifyHandler::Bind<&TFMain::HidDeviceController1DeviceChange>(this));
  link_->setPollTickHandler(Guarded([this] { DataTimerTimer(); }));
  link_->setTransmitter([this](const std::uint8_t* message, std::uint32_t n) {
    const auto count = std::min<std::uint32_t>(n, CommandBuffer.size());
    std::copy_n(message, count, CommandBuffer.begin());
    SendCommand(CommandBuffer.data(), count);
  });
  link_->setClock([this] { return MonotonicClockMs(); });
  link_->setRetryHeld(true);
  link_->startPolling();
  HidDeviceController1->setDevThreadSleepTime(0);
  connect(TabSheet5, &ProgramSettingsPage::languagePicked, this,
          [this](int index) { RunGuarded([&] { LangCombo1Change(index); }); });
  connect(TabSheet5, &ProgramSettingsPage::chartsToggled, this, [this](bool shown) { showCharts(shown); });
  shareControl_ = new ShareControl(
      *sharing_, *TabSheet5, [this](const QString& id) { return LookupMessage(id); },
      [this](const QString& text) { setStatusText(0, text); }, this);
  // The report in the window's language and separator at the time it is written.
  TabSheet2->exports().reportDrawing = [this](capture::ReportData data) -> chart::ReportJob::Drawing {
    return [data = std::move(data), words = report::WordsOf(Translator1->ActiveLanguage(), decimalSeparator_)] {
      return report::ReportPdf(data, words);
    };
  };
  connect(TabSheet2, &chart::ChartsPage::playStopClicked, this, [this] { BitBtn1Click(); });
  connect(TabSheet2, &chart::ChartsPage::liveRequested, this, [this] {
    if (PlayStop != 0) BitBtn1Click();
  });
  Translator1->onApplied = [this] {
    UseQtTranslation(Translator1->ActiveLanguage());
    for (ui::WindowPage* page : pages()) page->languageChanged();
    setCaptionNote(captionNote_);  // a new language's caption comes without it
    verification_->refresh();
    shareControl_->languageChanged();
  };
  UseQtTranslation(Translator1->ActiveLanguage());  // Qt's words in the language this window starts in
  TabSheet2->languageChanged();                     // its texts from the messages, now they can be looked up
}

QTimer* TFMain::shareRetryTimer() const { return shareControl_->retryTimer(); }

std::array<ui::WindowPage*, 5> TFMain::pages() const { return {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5}; }

void TFMain::setDecimalSeparator(QChar separator) {
  decimalSeparator_ = separator;
  link_->setDecimalSeparator(separator);
  for (ui::WindowPage* page : pages()) page->setDecimalSeparator(separator);
}

void TFMain::showCharts(bool shown) {
  // Hidden, it is disabled too: a disabled tab is passed over by the arrow
  // keys, the wheel and Ctrl+Tab, so nothing reaches it.
  if (!shown && PageControl1->currentWidget() == TabSheet2) PageControl1->setCurrentWidget(TabSheet1);
  TabSheet2->setShown(shown);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), shown);
  PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet2), shown);
}

QString TFMain::LookupMessage(const QString& identifier) const {
  return i18n::LookupMessage(i18n::BuiltinTranslationTable(), Translator1->ActiveLanguage(), identifier);
}

void TFMain::setCaptionNote(const QString& note) {
  captionNote_ = note;
  if (!note.isEmpty() && !windowTitle().endsWith(note)) setWindowTitle(windowTitle() + note);
}

void TFMain::FormCreate() {
  PageControl1->setCurrentWidget(TabSheet1);
  ConfigFilePath = configFileOverride_.isEmpty()
                       ? settings::ConfigFilePath(QCoreApplication::applicationDirPath(), files_.settingsName)
                       : configFileOverride_;
  TabSheet3->rows()->reset();
  recording_->setRecordFolder(files_.recordFolder ? *files_.recordFolder
                                                  : settings::RecordFolder(QCoreApplication::applicationDirPath()));
  const settings::IniFile ini(ConfigFilePath);
  LoadSettings(*this, ini);
  // A lab's batch is kept beside the settings while it runs; one left
  // unfinished (a crash, a restart) is offered back.
  // Asked once the event loop runs: over the window, not before it.
  TabSheet2->labBatch().setJournalPath(batch::JournalPathBeside(ConfigFilePath));
  TabSheet2->labBatch().setMethodsPath(methods::MethodsPathBeside(ConfigFilePath));
  TabSheet2->methods().setPath(methods::MethodsPathBeside(ConfigFilePath));
  QTimer::singleShot(0, this, [this] { RunGuarded([this] { TabSheet2->labBatch().offerRestore(); }); });
  LangCombo1->setCurrentIndex(Translator1->ActiveLanguage() - 1);
  // Recording runs after start exactly when "start recording at startup" is ticked.
  TabSheet3->runBox()->setChecked(TabSheet5->recordingGroup()->autoStartBox()->isChecked());
  setWindowTitle(windowTitle() + kVersionSuffix);
}

// A save that fails shows the error box (the keys before the failure stay
// written) and the window closes all the same: nobody is trapped in it.
void TFMain::FormClose() {
  settings::IniFile ini(ConfigFilePath);
  SaveSettings(*this, ini);
}

void TFMain::sessionEnding() {
  if (!closed_) RunGuarded([this] { FormClose(); });
}

void TFMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (PageControl1 == nullptr || StatusBar == nullptr) return;  // still being built
  PageControl1->resize(width() - (kClientWidth - 623), height() - (kClientHeight - 592));
  StatusBar->setGeometry(0, height() - StatusPanels::kHeight, width(), StatusPanels::kHeight);
}

void TFMain::closeEvent(QCloseEvent* event) {
  if (!closed_) RunGuarded([this] { FormClose(); });
  closed_ = true;
  if (formCloseObserver) formCloseObserver();
  event->accept();
}

}  // namespace vestrix::app
