/*
 * Fills a TranslationTable with the program's built-in interface texts, section by section in a
 * fixed order. Each row pairs a control or property name with a Polish and an English text; an
 * empty English field leaves the Polish one in force. Most rows come from the constant tables
 * here. The list controls' rows are built from TranslatedLists and ListEntries, so the Items and
 * Text rows follow the list definitions and parameter choices without being written out twice.
 * Message rows come from AddMessageTexts, which runs at its point in the sequence.
 */
#include "i18n/interface_texts.h"

#include "i18n/comma_text.h"
#include "i18n/list_texts.h"
#include "i18n/message_texts.h"
#include "i18n/text_rows.h"
#include "i18n/translation_table.h"

namespace vestrix::i18n {

namespace {

using Row = TextRow;

// Control captions; the first row is the window's own. Label13 and Label7 name relay 2.
constexpr Row kCaptions[] = {
    {"TFMain", "VESTRIX PC", "VESTRIX PC"},
    {"TabSheet1", "Pomiary", "Display"},
    {"Label8", "Czas pomiaru", "Date of measurement"},
    {"Label9", "Godzina pomiaru", "Time of measurement"},
    {"Label10", "Wartosc minimalna (MIN)", "Minimum value (MIN)"},
    {"Label11", "Wartosc maksymalna (MAX)", "Maximum value (MAX)"},
    {"Label12", "Przekaźnik 1", "Relay 1"},
    {"Label13", "Przekaźnik 2", "Relay 2"},
    {"Label14", "Wejscie tensometryczne", "Tensometric input"},
    {"Label15", "Wejscie licznikowe", "Counter input"},
    {"Label16", "Wejscie analogowe", "Analog input"},
    {"BitBtn4", "Reset (MIN, MAX)", "Reset (MIN, MAX)"},
    {"TabSheet2", "Wykres", "Charts"},
    {"TabSheet3", "Rejestracja pomiarów", "Data acquisition"},
    {"Label1", "Data", "Date"},
    {"Label2", "Czas", "Time"},
    {"Label3", "Wejscie tensometryczne", "Tensometric input"},
    {"Label4", "Wejscie enkoderowe", "Counter input"},
    {"Label5", "Wejscie analogowe", "Analog input"},
    {"Label6", "Przekaźnik 1", "Relay 1"},
    {"Label7", "Przekaźnik 2", "Relay 2"},
    {"FileLabel", "FileLabel", "FileLabel"},
    {"TabSheet4", "Konfiguracja urzadzenia", "Device configuration"},
    {"GroupBox5", "Ustawienia wejscia tensometrycznego", "Tensometric input settings"},
    {"Label22", "Czułosc mostka [mV/V]", "Rated output [mV/V]"},
    {"Label23", "Zakres mostka [N]", "Rated capacity [N]"},
    {"Label24", "Offset", "Offset"},
    {"Label25", "Mnożnik", "Coeff"},
    {"Label26", "Połozenie przecinka", "Decimal point"},
    {"Label27", "Jednostki", "Unit"},
    {"Label28", "Poziom filtracji", "Filtration level"},
    {"BitBtn3", "Tarowanie", "Taring"},
    {"GroupBox6", "Ustawienia ogólne", "Gloabal settings"},
    {"Label29", "Adres Modbus", "MODBUS address"},
    {"Label30", "Prędkosc Modbus", "MODBUS baudrate"},
    {"Label50", "Zapis na kartę SD", "Recording on SD card"},
    {"GroupBox7", "Ustawienia wejscia analogowego (0..10V)", "Analog input settings"},
    {"Label31", "Offset", "Offset"},
    {"Label32", "Mnożnik", "Coeff"},
    {"Label35", "Połozenie przecinka", "Decimal point"},
    {"BitBtn5", "Kalibracja wejscia", "Input calibration"},
    {"GroupBox8", "Ustawienia wejscia licznika", "Counter input settings"},
    {"Label33", "Offset", "Offset"},
    {"Label34", "Mnoznik", "Coeff"},
    {"Label36", "Połozenie przecinka", "Decimal point"},
    {"GroupBox9", "Wyzwalanie pomiarów", "Trigger measurement"},
    {"Label37", "Poziom rozpoczęcia", "Start level"},
    {"Label38", "Poziom zakończenia", "Stop level"},
    {"Label41", "Źródło wyzwalania ", "Trigger source"},
    {"Label42", "Auto reset enkodera", "Counter auto-reset"},
    {"Label43", "Czas próbkowania", "Sampling time"},
    {"GroupBox10", "Ustawienia wyjsc przekaźnikowych", "Relay settings"},
    {"Label39", "Próg załączenia PK1", "PK1 ON level"},
    {"Label40", "Próg wyłączenia PK1 ", "PK1 OFF level"},
    {"Label44", "Próg załączenia PK2", "PK2 ON level"},
    {"Label45", "Próg wyłączenia PK2", "PK2 OFF level"},
    {"Label48", "Sterowanie PK1", "PK1 control source"},
    {"Label49", "Sterowanie PK2", "PK2 control source"},
    {"TabSheet5", "Ustawienia programu", "Program settings"},
    {"Label17", "Uwaga!:  Wszystkie zmiany zostaną zastosowane po ponownym uruchomieniu programu.",
     "NOTE: All changes will take effect after restarting the program."},
    {"GroupBox2", "Połączenie", "Connection"},
    {"CheckBox1", "Połącz z urządzeniem przy starcie programu", "Connect the device at startup"},
    {"CheckBox2", "Automatycznie wznawiaj polączenie", "Auto  reconnects"},
    {"GroupBox12", "Aktywne urządzenia USB (HID)", "Active USB HID device"},
    {"GroupBox1", "Archiwizacja pomiarów", "Measurement recording"},
    {"Label18", "Zapisz do pliku co", "Period of record"},
    {"Label19", "Ścieżka do pliku z pomiarami", "Save file path"},
    {"AutoSave", "Automatycznie rozpocznij zapis przy starcie programu", "Automatically start recording at startup"},
    {"GroupBox4", "Aktualizacja pomiarów", "Measurement update"},
    {"Label21", "Aktulaizuj dane z urządzenia co", "Period of data update from the device"},
    {"Label46", "Language:", "Language:"},
    {"Label47", "- save to device", ""},
    {"Label51", "- read from device", ""},
    {"Label52", "Help:", ""},
    // The Charts page and the box that shows it.
    {"ShowChartsBox", "Pokazuj stronę wykresu", "Show the Charts page"},
    {"ShareInstrumentBox", "Udostępniaj przyrząd innym programom", "Share the instrument with other programs"},
    {"ChartSpanLabel", "Zakres:", "Span:"},
    {"ChartAutoScale", "Automatyczna skala", "Automatic scale"},
    {"ChartSaveImage", "Zapisz obraz", "Save image"},
    {"ChartOpenFile", "Otwórz plik", "Open file"},
    {"ChartFitAll", "Całość", "Fit all"},
    {"ChartTens", "Tensometr", "Tensometric"},
    {"ChartCounter", "Licznik", "Counter"},
    {"ChartAnalog", "Wejście 0-10V", "Analog"},
    {"ChartMin", "MIN", "MIN"},
    {"ChartMax", "MAX", "MAX"},
    {"ChartOut1", "Przekaźnik 1", "Relay 1"},
    {"ChartOut2", "Przekaźnik 2", "Relay 2"},
    // Its test capture.
    {"CaptureArmed", "Wykrywaj testy", "Capture tests"},
    {"CaptureDirectionLabel", "Kierunek", "Direction"},
    {"CaptureStartLabel", "Poziom startu", "Start level"},
    {"CaptureEndLabel", "Poziom końca", "End level"},
    {"CaptureBreakLabel", "Zerwanie [%]", "Break [%]"},
    {"CaptureLongestLabel", "Maks. czas [s]", "Longest [s]"},
    {"CaptureBeforeLabel", "Przed [s]", "Before [s]"},
    {"CaptureAfterLabel", "Po [s]", "After [s]"},
    {"CaptureLowerLabel", "Dolna granica", "Lower limit"},
    {"CaptureUpperLabel", "Górna granica", "Upper limit"},
    {"CaptureClear", "Wyczyść", "Clear"},
    {"CaptureExport", "Eksport", "Export"},
    {"CaptureSamples", "Próbki testu…", "Test samples…"},
    {"CaptureReport", "Raport…", "Report…"},
    {"CaptureNewBatch", "Nowa partia…", "New batch…"},
    {"CaptureMethods", "Metody…", "Methods…"},
    {"CaptureFinishBatch", "Zakończ partię", "Finish batch"},
    // The configuration page's way to its audit log.
    {"AuditLogButton", "Dziennik zmian…", "Audit log…"},
    // Its way to the guided verification of the force input.
    {"VerificationButton", "Sprawdzenie…", "Verification…"},
    // Every parameter read at once.
    {"ReadAllButton", "Odczytaj wszystkie", "Read all"},
    // The instrument's settings to a file and back, as the command-line program's backups.
    {"ConfigFileButton", "Plik ustawień", "Settings file"},
};

// Font names.
constexpr Row kFonts[] = {
    {"TFMain", "Tahoma", "Tahoma"},    {"ULabel", "Tahoma", "Tahoma"},      {"MaxLabel", "Tahoma", "Tahoma"},
    {"MinLabel", "Tahoma", "Tahoma"},  {"DateLabel", "Tahoma", "Tahoma"},   {"TimeLabel", "Tahoma", "Tahoma"},
    {"Pk1Label", "Tahoma", "Tahoma"},  {"Pk2Label", "Tahoma", "Tahoma"},    {"EncLabel", "Tahoma", "Tahoma"},
    {"TensLabel", "Tahoma", "Tahoma"}, {"StatusBar", "Segoe UI", "Tahoma"},
};

// Captions of the standard message dialogs (the program shows none).
constexpr Row kDialogCaptions[] = {
    {"Warning", "Warning", ""},
    {"Error", "Error", ""},
    {"Information", "Information", ""},
    {"Confirm", "Confirm", ""},
    {"Yes", "&Yes", ""},
    {"No", "&No", ""},
    {"OK", "OK", ""},
    {"Cancel", "Cancel", ""},
    {"Abort", "&Abort", ""},
    {"Retry", "&Retry", ""},
    {"Ignore", "&Ignore", ""},
    {"All", "&All", ""},
    {"No To All", "N&o to All", ""},
    {"Yes To All", "Yes to &All", ""},
    {"Help", "&Help", ""},
};

// Other text properties: the display fields' no-value text; the lists'
// texts follow from their entries.
constexpr Row kDisplayTexts[] = {
    {"ULabel.Text", "-------------", ""},    {"MaxLabel.Text", "-------------", ""},
    {"MinLabel.Text", "-------------", ""},  {"DateLabel.Text", "-------------", ""},
    {"TimeLabel.Text", "-------------", ""}, {"Pk1Label.Text", "-------------", ""},
    {"Pk2Label.Text", "-------------", ""},  {"EncLabel.Text", "-------------", ""},
    {"TensLabel.Text", "-------------", ""},
};
// Fixed property values with only a Polish field: a device component's version string and the save
// dialog's file filter, which the English side leaves as they are.
constexpr Row kOtherTexts[] = {
    {"HidDeviceController1.Version", "1.0.35", ""},
    {"FileSaveDialog.Filter", "Plik (*.csv)|*.csv", ""},
};

// Items of the language selector.
constexpr Row kCollections[] = {
    {"LangCombo1.LanguageInfos[0].FontName", "Tahoma", ""},
    {"LangCombo1.LanguageInfos[0].LanguageName", "Polski", ""},
    {"LangCombo1.LanguageInfos[1].FontName", "Tahoma", ""},
    {"LangCombo1.LanguageInfos[1].LanguageName", "English", ""},
};

// Character sets of the fonts.
constexpr Row kCharSets[] = {
    {"TFMain", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},    {"ULabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
    {"MaxLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},  {"MinLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
    {"DateLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"}, {"TimeLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
    {"Pk1Label", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},  {"Pk2Label", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
    {"EncLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},  {"TensLabel", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
    {"StatusBar", "DEFAULT_CHARSET", "DEFAULT_CHARSET"},
};

// A list's entries, or its first entry, as a row: the Polish field always,
// the English one only where English differs (an empty field changes
// nothing).
void AddListRow(TranslationTable& table, const QString& section, const QString& name, const QString& polish,
                const QString& english) {
  // When both languages agree the English field is stored empty, so lists that read the same in
  // either language, such as numeric ranges, don't repeat the Polish text. Two empty strings also
  // give an empty English field.
  table.addRow(section, name, {polish, english == polish ? QString() : english});
}

// Adds one MultiLines row per list, named control.Items, whose fields hold the whole Polish and
// English entry lists, each joined into one string by ToCommaText.
void AddListEntries(TranslationTable& table) {
  for (const TranslatedList& list : TranslatedLists()) {
    // For example, BoxTensUnit gives the row BoxTensUnit.Items: its Polish field is built from the
    // Polish unit words and its English field from the parameter's own texts.
    AddListRow(table, kMultiLinesSection, QString::fromLatin1(list.control) + QStringLiteral(".Items"),
               ToCommaText(ListEntries(list, kPolish)), ToCommaText(ListEntries(list, kEnglish)));
  }
}

// Adds one Other-strings row per list that has textRow set, named control.Text, holding the list's
// first entry in each language.
void AddListTexts(TranslationTable& table) {
  for (const TranslatedList& list : TranslatedLists()) {
    if (!list.textRow) continue;
    // QStringList::value(0) returns an empty string for a list with no entries rather than reading
    // past its end, so such a list gets a row with empty fields.
    AddListRow(table, kOtherStringsSection, QString::fromLatin1(list.control) + QStringLiteral(".Text"),
               ListEntries(list, kPolish).value(0), ListEntries(list, kEnglish).value(0));
  }
}

}  // namespace

// The calls run in a fixed order, so rows reach the table section by section, from captions first
// to character sets last. Other strings are filled in three separate calls.
void AddBuiltinTexts(TranslationTable& table) {
  // The first caption row is the main window's own; the rest give each control's Polish caption
  // with its English one beside it.
  AddSection(table, kCaptionsSection, kCaptions);
  // Hints and display labels are named here with no rows of their own.
  AddSection(table, kHintsSection);
  AddSection(table, kDisplayLabelsSection);
  // Font rows pair each control with a font name for each language; only the status bar's row
  // differs between Polish and English.
  AddSection(table, kFontsSection, kFonts);
  // The MultiLines section is named just before AddListEntries adds its Items rows under that same
  // section name.
  AddSection(table, kMultiLinesSection);
  AddListEntries(table);
  AddSection(table, kDialogCaptionsSection, kDialogCaptions);
  AddSection(table, kMessageSection);
  // Message rows come from AddMessageTexts, right after the message section is named.
  AddMessageTexts(table);
  // Other strings are filled in this order: the display fields' placeholder texts, then the lists'
  // first entries, then the fixed property values.
  AddSection(table, kOtherStringsSection, kDisplayTexts);
  AddListTexts(table);
  AddSection(table, kOtherStringsSection, kOtherTexts);
  // Locales are named with no rows.
  AddSection(table, kLocalesSection);
  // The collection rows hold the language selector's two entries, a font name and a language name
  // for each of index 0 and index 1.
  AddSection(table, kCollectionsSection, kCollections);
  // Character sets close the table, with one row for each owner that also appears in the font
  // rows.
  AddSection(table, kCharSetsSection, kCharSets);
}

}  // namespace vestrix::i18n
