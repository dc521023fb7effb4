/*
 * Holds the program's message and page texts as rows of three strings: an identifier, the Polish
 * text and the English text. The IDS_ rows are messages, and the TXT_ rows are texts of a page,
 * which the row comments say are not shown in the status bar. %1, %2 and so on are numbered slots,
 * and a language may place them in its own order: in TXT_BATCH_METHOD_CHANGE both texts use %2
 * before %1. Rows with %n hold plural forms split at "|", three in Polish and two in English, as
 * in TXT_N_RECORDS. Rows whose comments say "split at ;" carry the same number of pieces in both
 * languages: TXT_CAPTURE_COLUMNS, for example, splits into eleven headings in each. The only code
 * is AddMessageTexts, which passes the whole array to AddSection under kMessageSection.
 */
#include "i18n/message_texts.h"

#include "i18n/text_rows.h"
#include "i18n/translation_table.h"

namespace vestrix::i18n {

namespace {

// IDS_1 and IDS_2 go to the narrow connection panel (50 pixels): keep them short.
constexpr TextRow kMessages[] = {
    {"IDS_1", "Online", "Online"},
    {"IDS_2", "Offline", "Offline"},
    {"IDS_4", "Dodano urządzenie USB HID do listy", "USB HID device added to the list"},
    {"IDS_14", "Wartości MIN i MAX zostały wyzerowane", "MIN and MAX values have been reset"},
    {"IDS_15", "Tarowanie zostało wykonane", "Taring has been done"},
    {"IDS_16", "Kalibracja wejścia została wykonana", "Input calibration has been done"},
    {"IDS_17", "Odczytano adres MODBUS", "MODBUS address read"},
    {"IDS_18", "Odczytano położenie przecinka wejścia tensometrycznego", "Decimal point of the tensometric input read"},
    {"IDS_19", "Odczytano jednostkę wejścia tensometrycznego", "Unit of the tensometric input read"},
    {"IDS_20", "Odczytano poziom filtracji", "Filtration level read"},
    {"IDS_21", "Odczytano źródło wyzwalania", "Trigger source read"},
    {"IDS_22", "Odczytano automatyczne zerowanie licznika", "Counter auto-reset read"},
    {"IDS_23", "Odczytano czas próbkowania", "Sampling time read"},
    {"IDS_24", "Odczytano prędkość MODBUS", "MODBUS baud rate read"},
    {"IDS_25", "Odczytano ustawienie zapisu na kartę SD", "SD card recording setting read"},
    {"IDS_26", "Odczytano położenie przecinka wejścia licznikowego", "Decimal point of the counter input read"},
    {"IDS_27", "Odczytano położenie przecinka wejścia analogowego", "Decimal point of the analog input read"},
    {"IDS_28", "Odczytano źródło sterowania przekaźnika PK1", "Control source of relay PK1 read"},
    {"IDS_29", "Odczytano źródło sterowania przekaźnika PK2", "Control source of relay PK2 read"},
    {"IDS_30", "Odczytano czułość mostka", "Rated output of the bridge read"},
    {"IDS_31", "Odczytano zakres mostka", "Rated capacity of the bridge read"},
    {"IDS_32", "Odczytano offset wejścia tensometrycznego", "Offset of the tensometric input read"},
    {"IDS_33", "Odczytano mnożnik wejścia tensometrycznego", "Coefficient of the tensometric input read"},
    {"IDS_34", "Odczytano poziom startu wyzwalania", "Trigger start level read"},
    {"IDS_35", "Odczytano poziom stopu wyzwalania", "Trigger stop level read"},
    {"IDS_36", "Odczytano offset wejścia licznikowego", "Offset of the counter input read"},
    {"IDS_37", "Odczytano mnożnik wejścia licznikowego", "Coefficient of the counter input read"},
    {"IDS_38", "Odczytano offset wejścia analogowego", "Offset of the analog input read"},
    {"IDS_39", "Odczytano mnożnik wejścia analogowego", "Coefficient of the analog input read"},
    {"IDS_40", "Odczytano poziom załączenia PK1", "PK1 ON level read"},
    {"IDS_41", "Odczytano poziom wyłączenia PK1", "PK1 OFF level read"},
    {"IDS_42", "Odczytano poziom załączenia PK2", "PK2 ON level read"},
    {"IDS_43", "Odczytano poziom wyłączenia PK2", "PK2 OFF level read"},
    // Beyond the identifiers above: why records are not stored, and when they are again.
    {"IDS_REC_FAILED", "Błąd zapisu do %1: %2", "Cannot write %1: %2"},
    {"IDS_REC_RESUMED", "Zapis do %1 wznowiony", "Recording to %1 again"},
    {"IDS_REC_NOT_FILE", "Błąd zapisu do %1: to nie jest zwykły plik", "Cannot write %1: not a regular file"},
    // Until another file is chosen: the tooltip holds the path, the panel the gist.
    {"IDS_REC_IN_USE", "Do %1 zapisuje inny program: wybierz inny plik",
     "Another program records into %1: choose another file"},
    {"IDS_REC_NO_FILE", "Nie wybrano pliku zapisu: nic nie jest zapisywane",
     "No record file is chosen: nothing is recorded"},
    {"IDS_REC_RECREATED", "Plik %1 usunięto lub przeniesiono: zapis trwa w nowym pliku",
     "%1 was deleted or moved away: recording goes on in a new file"},
    // A write of the configuration page: sent, sent as its bound, or refused.
    {"IDS_CONFIG_SENT", "%1: wysłano %2", "%1: %2 sent"},
    {"IDS_CONFIG_CLAMPED", "%1: %2 poza %3, wysłano %4", "%1: %2 outside %3, %4 sent"},
    {"IDS_CONFIG_NOT_NUMBER", "%1: \"%2\" to nie liczba (%3)", "%1: \"%2\" is no number (%3)"},
    {"IDS_CONFIG_READ_ALL", "Odczytano wszystkie parametry (%1)", "All %1 parameters read"},
    {"IDS_CONFIG_READ_SOME", "Odczytano %1 z %2 parametrów: reszta bez odpowiedzi",
     "%1 of %2 parameters read: the rest did not answer"},
    {"IDS_CONFIG_OFFLINE", "Nie podłączono urządzenia: nic nie odczytano",
     "No instrument is connected: nothing was read"},
    // The instrument's settings saved to a file, and loaded from one.
    {"IDS_CONFIG_SAVED", "Zapisano %1 parametrów do %2", "All %1 parameters saved to %2"},
    {"IDS_CONFIG_NOT_SAVED", "Nie zapisano %1: odpowiedziało %2 z %3 parametrów",
     "%1 not written: %2 of %3 parameters answered"},
    {"IDS_CONFIG_SAVE_FAILED", "Błąd zapisu do %1: %2", "Cannot write %1: %2"},
    {"IDS_CONFIG_LOAD_FAILED", "Nie wczytano %1: %2", "%1 not loaded: %2"},
    {"IDS_CONFIG_NOT_LOADED", "Nie wczytano %1: odpowiedziało %2 z %3 parametrów",
     "%1 not loaded: %2 of %3 parameters answered"},
    {"IDS_CONFIG_SAME", "Urządzenie ma już ustawienia z %1", "The instrument already holds the settings of %1"},
    {"IDS_CONFIG_LOAD_CANCELLED", "Nie wczytano %1: nic nie wysłano", "%1 not loaded: nothing was sent"},
    {"IDS_CONFIG_LOADED", "Wczytano %1: zapisano i odczytano %2 z %3 zmian",
     "%1 loaded: %2 of %3 changes written and read back"},
    {"IDS_REC_LOW_SPACE", "Mało miejsca na dysku pliku %1: wolne %2", "Little space left for %1: %2 free"},
    // The run at a glance on the acquisition page: time, records, file size; the disk.
    {"TXT_REC_FIGURES", "Rejestracja %1 · %2 · %3", "Recording %1 · %2 · %3"},
    {"TXT_REC_FREE", "Wolne %1", "%1 free"},
    {"TXT_REC_FREE_LEFT", "Wolne %1 · wystarczy na ok. %2", "%1 free · full in about %2"},
    {"TXT_REC_LOW", "Mało miejsca! %1", "Low on space! %1"},
    // The save dialog does not ask to replace: records go to the end of a file.
    {"IDS_REC_APPENDS", "Plik %1 istnieje: pomiary zostaną dopisane na jego końcu",
     "%1 exists: records will be appended to it"},
    // The Charts page: a record file read for review, a picture saved. The
    // texts of a page (TXT_...) are not shown in the status bar.
    {"TXT_CHART_READING", "Odczyt pliku %1...", "Reading %1..."},
    {"TXT_CHART_CANCEL", "Anuluj", "Cancel"},
    // What stands for the unit of the strain-gauge input when it is not known.
    {"TXT_UNIT_UNKNOWN", "jednostka nieznana", "unit unknown"},
    // %2 to %4 are counts in words (TXT_N_...).
    {"IDS_CHART_READ", "%1: %2 w %3, pominięto %4", "%1: %2 in %3 read, %4 skipped"},
    {"TXT_N_RECORDS", "%n pomiar|%n pomiary|%n pomiarów", "%n record|%n records"},
    {"TXT_N_RUNS", "%n serii|%n seriach|%n seriach", "%n run|%n runs"},
    {"TXT_N_LINES", "%n wiersz|%n wiersze|%n wierszy", "%n line|%n lines"},
    {"IDS_CHART_NOT_RECORDS", "%1 to nie jest plik pomiarów tego programu", "%1 is not a record file of this program"},
    {"IDS_CHART_CANCELLED", "Odczyt pliku %1 przerwany", "Reading %1 cancelled"},
    {"IDS_CHART_NOT_READ", "Błąd odczytu %1: %2", "Cannot read %1: %2"},
    {"IDS_CHART_NOT_FILE", "Błąd: %1 to nie jest zwykły plik", "Cannot use %1: not a regular file"},
    {"IDS_CHART_SAVED", "Obraz zapisany do %1", "Picture saved to %1"},
    {"IDS_CHART_COPIED", "Obraz skopiowany do schowka", "Picture copied to the clipboard"},
    {"TXT_PICTURE_LIVE", "Pomiar na żywo", "Live measurement"},
    {"IDS_CHART_NOT_SAVED", "Błąd zapisu do %1: %2", "Picture not saved to %1: %2"},
    // The test capture of the Charts page: the results table's headings and
    // the words of a test's end, each split at ";", the batch line, the export.
    // "Least load": the value furthest from the peak, in either direction.
    {"TXT_CAPTURE_COLUMNS",
     "Nr;Start;Czas [s];Szczyt;Ocena;Min. obciążenie;Średnia;Odch. std.;Próbek;Pominięte odczyty;Koniec",
     "No.;Start;Duration [s];Peak;Verdict;Least load;Mean;Std. dev.;Samples;Missed polls;End"},
    {"TXT_CAPTURE_ENDS", "poziom końca;zerwanie;limit czasu;przerwany", "end level;break;longest;interrupted"},
    // The batch line: the counts, the interrupted ones when there are any,
    // the peaks' figures when there is a completed test.
    {"TXT_CAPTURE_BATCH", "Testów: %1, zaliczonych: %2, niezaliczonych: %3", "Tests: %1, passed: %2, failed: %3"},
    {"TXT_CAPTURE_INTERRUPTED", ", przerwanych: %1", ", interrupted: %1"},
    // The test under way (since a time of day, with a count of samples), and
    // one that has outlasted ten times the longest test of the batch.
    {"TXT_CAPTURE_OPEN", "Test trwa od %1, %2", "Test under way since %1, %2"},
    {"TXT_N_SAMPLES", "%n próbka|%n próbki|%n próbek", "%n sample|%n samples"},
    {"TXT_CAPTURE_OPEN_LONG", " – ponad 10 razy dłużej niż najdłuższy test (%1 s): sprawdź poziomy",
     " – over ten times the longest test (%1 s): check the levels"},
    // With tests taken by more than one set of rules: Cp and Cpk are per set.
    {"TXT_CAPTURE_RULE_SETS", "; reguły zmieniono w trakcie partii (%1 zestawy): Cp i Cpk w eksporcie i raporcie",
     "; the rules changed during the batch (%1 sets): Cp and Cpk per set in the export and report"},
    {"TXT_CAPTURE_PEAKS", "; szczyt: średnio %1, odch. std. %2, od %3 do %4",
     "; peak: mean %1, std. dev. %2, from %3 to %4"},
    // Kept together where the line wraps.
    {"TXT_CAPTURE_CAPABILITY", "; Cp\u00a0%1, Cpk\u00a0%2 (n\u00a0=\u00a0%3)",
     "; Cp\u00a0%1, Cpk\u00a0%2 (n\u00a0=\u00a0%3)"},
    // What each capture rule takes (the boxes' tooltips), split at ";".
    {"TXT_CAPTURE_RULES",
     "Test zaczyna się, gdy wartość wzrośnie do tego poziomu;"
     "Test kończy się, gdy wartość spadnie poniżej tego poziomu (nie wyżej niż poziom startu);"
     "Test kończy się spadkiem o tyle procent od szczytu: od 0 do 100 (0: wyłączone);"
     "Najdłuższy czas testu: od 0 do 86400 s (0: bez limitu);"
     "Zachowane przed testem: od 0 do 3600 s;"
     "Zachowane po teście: od 0 do 3600 s;"
     "Najmniejszy szczyt z oceną pozytywną (puste: brak; nie wyżej niż górna granica: inaczej obowiązują "
     "poprzednie granice);"
     "Największy szczyt z oceną pozytywną (puste: brak; nie niżej niż dolna granica: inaczej obowiązują "
     "poprzednie granice)",
     "A test starts when the value rises through this level;"
     "A test ends when the value falls below this level (not above the start level);"
     "A test ends on a drop of this share below its peak: 0 to 100 (0: off);"
     "The longest a test lasts: 0 to 86400 s (0: no limit);"
     "Kept before a test: 0 to 3600 s;"
     "Kept after a test: 0 to 3600 s;"
     "The lowest peak that passes (empty: none; not above the upper limit: else the limits before stay);"
     "The highest peak that passes (empty: none; not below the lower limit: else the limits before stay)"},
    {"IDS_CAPTURE_EXPORTED", "Wyniki zapisane do %1", "Results saved to %1"},
    {"IDS_CAPTURE_NOT_EXPORTED", "Błąd zapisu do %1: %2", "Results not saved to %1: %2"},
    // The views of the Charts page (its list), and their axes' titles.
    {"TXT_CAPTURE_VIEWS", "Przebieg w czasie;Nałożone testy;Statystyka;Siła–przemieszczenie",
     "Time plot;Tests overlaid;Statistics;Force–displacement"},
    {"TXT_DISPLACEMENT_TITLE", "Przemieszczenie od startu testu [mm]", "Displacement from the test's start [mm]"},
    {"TXT_NO_DISPLACEMENT",
     "Brak przemieszczenia: użyj metody ze skalą enkodera (impulsy na mm), a testy zapiszą licznik",
     "No displacement: use a method with the encoder's scale (counts per mm), and the tests keep the counter"},
    {"TXT_FIGURE_TITLES", "Czas od startu testu [s];Testów;Nr testu;Szczyt;Wartość",
     "Time from the test's start [s];Tests;Test No.;Peak;Value"},
    // One test's samples, and the test report.
    {"IDS_CAPTURE_CHOOSE_TEST", "Najpierw wybierz test w tabeli", "Choose a test in the table first"},
    {"IDS_CAPTURE_SAMPLES_SAVED", "Próbki testu %1 zapisane do %2", "The samples of test %1 saved to %2"},
    {"IDS_CAPTURE_NO_SAMPLES", "Próbki testu %1 nie są już przechowywane", "The samples of test %1 are no longer kept"},
    {"IDS_REPORT_WRITTEN", "Raport zapisany do %1", "Report written to %1"},
    {"IDS_REPORT_DRAWING", "Tworzenie raportu %1…", "Drawing the report %1…"},
    {"IDS_REPORT_BUSY", "Poczekaj: raport %1 jest jeszcze tworzony", "Wait: the report %1 is still being drawn"},
    {"IDS_REPORT_NOT_WRITTEN", "Błąd zapisu raportu do %1: %2", "Report not written to %1: %2"},
    // A lab's batch on the Charts page: started, journalled, sealed, offered back.
    {"TXT_BATCH_DIALOG", "Nowa partia;Operator;Partia / zlecenie;Wzór ID próbki;Uwagi;Metoda;(reguły jak ustawione)",
     "New batch;Operator;Lot / order;Specimen ID pattern;Notes;Method;(the rules as set)"},
    {"TXT_BATCH_TEST_MENU",
     "ID próbki…;Wyłącz ze statystyk…;Włącz z powrotem do statystyk;ID próbki testu %1:;Powód wyłączenia testu %1:",
     "Specimen ID…;Exclude from the figures…;Include in the figures again;The specimen ID of test %1:;"
     "Why test %1 is excluded:"},
    {"TXT_BATCH_EXCLUDED", "; wyłączone: %1", "; excluded: %1"},
    {"IDS_BATCH_SPECIMEN_LATE", "ID próbki zmienia się tylko w najnowszym teście",
     "Only the newest test's specimen ID can be changed"},
    {"TXT_METHODS_DIALOG",
     "Metody testów;Zapisz reguły jako…;Użyj;Duplikuj…;Usuń;Importuj…;Eksportuj…;Nazwa metody:;Wyniki…",
     "Test methods;Save the rules as…;Use;Duplicate…;Delete;Import…;Export…;The method's name:;Results…"},
    {"TXT_METHOD_RESULTS",
     "Wyniki poza szczytem;Szybkość narastania od [% szczytu];do [% szczytu];Praca liczona do;Okno sztywności w;"
     "od;do;Siła po czasie [s];Siła przy przemieszczeniu [mm];Przemieszczenie przy sile;Wynik;Dolna granica;"
     "Górna granica",
     "Results beyond the peak;Loading rate from [% of the peak];to [% of the peak];Work summed up to;"
     "Stiffness window in;from;to;Force at the time [s];Force at the displacement [mm];Displacement at the force;"
     "Result;Lower limit;Upper limit"},
    {"TXT_METHOD_WORK_TO", "szczytu;końca testu", "the peak;the test's end"},
    {"TXT_METHOD_WINDOW_BY", "udziałach szczytu [%];sile;przemieszczeniu [mm]",
     "shares of the peak [%];force;displacement [mm]"},
    {"TXT_METHOD_REPLACE", "Metoda %1 już istnieje. Zastąpić jej reguły regułami z pól?",
     "The method %1 exists. Replace its rules with the boxes' rules?"},
    {"TXT_METHOD_DELETE", "Usunąć metodę %1?", "Delete the method %1?"},
    {"TXT_NO_SUCH_FILE", "nie ma takiego pliku", "no such file"},
    {"TXT_NOT_A_FILE", "to nie jest zwykły plik", "not a regular file"},
    {"IDS_METHOD_SAVED", "Metoda %1 zapisana do %2", "Method %1 saved to %2"},
    {"IDS_METHOD_DELETED", "Metoda %1 usunięta", "Method %1 deleted"},
    {"IDS_METHOD_REFUSED", "Metoda odrzucona: %1", "Method refused: %1"},
    {"IDS_METHOD_IN_USE", "Metoda %1 jest używana przez trwającą partię", "The method %1 is in use by the batch"},
    {"IDS_METHOD_EXISTS", "metoda %1 już istnieje", "a method %1 exists already"},
    {"IDS_METHODS_NOT_SAVED", "Błąd zapisu do %1: %2", "Not saved to %1: %2"},
    {"IDS_METHODS_IMPORTED", "Zaimportowano %1 z %2 metod z %3", "%1 of %2 methods imported from %3"},
    {"IDS_METHODS_NOT_IMPORTED", "Nic nie zaimportowano z %1: %2", "Nothing imported from %1: %2"},
    {"IDS_BATCH_NO_METHODS", "Nie można odczytać metod z %1: %2", "The methods of %1 cannot be read: %2"},
    {"TXT_BATCH_LINE", "Partia %1, operator %2, metoda %3, od %4", "Batch %1, operator %2, method %3, since %4"},
    {"TXT_BATCH_LEAVE_TESTS", "%1 testów zebranych dotąd nie wejdzie do nowej partii. Zacząć ją bez nich?",
     "The %1 tests taken so far will not be in the new batch. Start it without them?"},
    {"TXT_BATCH_METHOD_CHANGE",
     "Metoda %2 zamyka partię %1: zostanie zapieczętowana, a nowa partia zacznie się z metodą %2. Kontynuować?",
     "Method %2 closes batch %1: it will be sealed, and a new batch will start with method %2. Go on?"},
    {"TXT_CAPTURE_UNIT_RESTART",
     "%1 testów zebranych dotąd jest w innej jednostce: ze zmianą jednostki wyniki zaczną się od nowa. Kontynuować?",
     "The %1 tests taken so far are in another unit: with the unit changed the results start anew. Go on?"},
    {"IDS_BATCH_NOT_CONVERTED", "Przyrząd nie podał jednostki: siła nie jest przeliczana na %1",
     "The instrument said no unit: the force is not converted to %1"},
    {"TXT_BATCH_RULES_CHANGE",
     "Zmiana reguł zamyka partię %1: zostanie zapieczętowana, a nowa partia zacznie się z nowymi regułami. "
     "Kontynuować?",
     "Changing the rules closes the batch %1: it is sealed, and a new batch starts with the new rules. Go on?"},
    {"TXT_BATCH_RESTORE", "Znaleziono niedokończoną partię %1 (testów: %2, od %3). Wznowić ją?",
     "An unfinished batch %1 was found (%2 tests, since %3). Take it up again?"},
    {"TXT_DIALOG_BATCH_FOLDER", "Folder na zapieczętowaną partię", "Folder for the sealed batch"},
    {"IDS_BATCH_SEALING", "Pieczętowanie partii w %1…", "Sealing the batch in %1…"},
    {"IDS_BATCH_FAILED_ON", "Test %1: NIEZGODNY, poza granicami: %2", "Test %1 FAILED on its %2"},
    {"IDS_BATCH_SEALED", "Partia zapieczętowana w %1", "Batch sealed in %1"},
    {"TXT_AUDIT_DIALOG", "Dziennik zmian konfiguracji;Tylko przyrząd %1;Szukaj parametru, użytkownika lub programu",
     "Configuration audit log;Only instrument %1;Find a parameter, user or program"},
    {"TXT_AUDIT_COLUMNS", "Czas;Użytkownik;Program;Przyrząd;Parametr;Przed;Po;Potwierdzone",
     "Time;User;Program;Instrument;Parameter;Before;After;Confirmed"},
    {"TXT_AUDIT_CONFIRMED", "tak;nie;nie sprawdzano", "yes;no;not asked"},
    {"TXT_AUDIT_HOLDS", "Łańcuch zapisów jest nienaruszony: zapisów %1", "The chain holds: %1 records"},
    {"TXT_AUDIT_NONE", "Dziennik nie ma jeszcze zapisów", "No record yet"},
    {"TXT_AUDIT_BROKEN_UNREADABLE", "Łańcuch przerwany: zapis %1 (%2, wiersz %3) nie jest zapisem dziennika",
     "The chain is broken: record %1 (%2, line %3) does not read as a record"},
    {"TXT_AUDIT_BROKEN_EDITED", "Łańcuch przerwany: zapis %1 (%2, wiersz %3) został zmieniony",
     "The chain is broken: record %1 (%2, line %3) was edited"},
    {"TXT_AUDIT_BROKEN_ORDER",
     "Łańcuch przerwany: zapis %1 (%2, wiersz %3) nie następuje po poprzednim (zapis usunięty lub przeniesiony)",
     "The chain is broken: record %1 (%2, line %3) does not follow the one before (a record removed or moved)"},
    {"TXT_AUDIT_BROKEN_MISSING", "Łańcuch przerwany: brak pliku %1", "The chain is broken: the file %1 is missing"},
    {"TXT_AUDIT_UNREADABLE", "Nie można odczytać dziennika: %1", "The audit log cannot be read: %1"},
    {"TXT_AUDIT_SHOWN_LAST", "(pokazano ostatnie %1 z %2)", "(the last %1 of %2 shown)"},
    {"IDS_AUDIT_NOT_KEPT", "Dziennik zmian nie zapisał zmiany %1: %2", "The audit log did not keep %1: %2"},
    {"IDS_BATCH_NOT_SEALED", "Partii nie zapieczętowano: %1; testy są w %2",
     "Batch not sealed: %1; its tests are in %2"},
    {"IDS_BATCH_BUSY", "Poczekaj: poprzednia partia jest jeszcze pieczętowana",
     "Wait: the last batch is still being sealed"},
    {"IDS_BATCH_JOURNAL_FAILED", "Błąd zapisu dziennika partii %1: %2", "Batch journal %1 not written: %2"},
    {"IDS_BATCH_JOURNAL_LEFT", "poprzedni dziennik nie daje się odłożyć", "the last journal cannot be set aside"},
    {"IDS_BATCH_JOURNAL_UNREADABLE", "Dziennik partii nieczytelny (odłożony jako %1): %2",
     "Batch journal unreadable (set aside as %1): %2"},
    {"IDS_BATCH_SET_ASIDE", "Niedokończona partia odłożona jako %1", "The unfinished batch was set aside as %1"},
    {"TXT_REPORT_TITLE", "Raport z testów", "Test report"},
    {"TXT_REPORT_SECTIONS", "Partia;Testy nałożone;Szczyty;Wyniki;Reguły", "Batch;Tests overlaid;Peaks;Results;Rules"},
    {"TXT_REPORT_HEADER",
     "Program;Przyrząd;Wersja oprogramowania;Numer seryjny;Próbki;Data raportu;Jednostka;Kierunek;Reguły;Granice;"
     "Testy",
     "Program;Instrument;Firmware version;Serial number;Samples;Report date;Unit;Direction;Rules;Limits;Tests"},
    // A set of rules and the tests taken by it; many sets, listed on a page of their own.
    {"TXT_REPORT_RULE_SET", "Reguły %1 (testy %2)", "Rules %1 (tests %2)"},
    {"TXT_REPORT_RULE_SETS_PAGE", "%1 zestawów reguł: zob. strona %2", "%1 sets of rules: see page %2"},
    {"TXT_REPORT_CAPABILITY_OF", "Cp, Cpk (reguły %1)", "Cp, Cpk (rules %1)"},
    {"TXT_REPORT_NO_TRACE", "Bez przebiegu (próbki nie są już przechowywane): testy %1",
     "Not drawn (their samples are no longer kept): tests %1"},
    {"TXT_REPORT_NOT_IN_FILE", "nie zapisano w pliku", "not recorded in the file"},
    {"TXT_REPORT_RULES", "start %1, koniec %2, zerwanie %3 %, maks. czas %4 s, przed %5 s, po %6 s",
     "start %1, end %2, break %3 %, longest %4 s, before %5 s, after %6 s"},
    {"TXT_REPORT_FIGURES",
     "Testów;Zaliczonych;Niezaliczonych;Przerwanych;Szczyt: średnia;Szczyt: odch. std. n−1;Szczyt: zakres;Cp;Cpk",
     "Tests;Passed;Failed;Interrupted;Peak mean;Peak std. dev. (n−1);Peak range;Cp;Cpk"},
    // Why Cp and Cpk are not given: too few tests, a limit missing, equal peaks.
    {"TXT_REPORT_NO_CAPABILITY", "mniej niż %1 testów;potrzebne obie granice;wszystkie szczyty równe",
     "fewer than %1 tests;both limits needed;every peak the same"},
    {"TXT_REPORT_UNKNOWN", "nie podano", "not reported"},
    // A lab's batch: its record in the header, its table of specimens and
    // figures, the approval fields.
    {"TXT_REPORT_LAB", "Metoda;Operator;Partia / zlecenie;Uwagi;SHA-256 danych surowych;Wyłączone",
     "Method;Operator;Lot / order;Notes;Raw data SHA-256;Excluded"},
    {"TXT_REPORT_EXCLUDED", "testy %1 (powody w tabeli próbek)", "tests %1 (the reasons in the specimens' table)"},
    {"TXT_REPORT_ESTIMATES", "mniej niż %1 testów: to szacunki", "fewer than %1 tests: estimates"},
    {"TXT_REPORT_SPECIMENS", "Próbki i wyniki", "Specimens and results"},
    {"TXT_REPORT_SPECIMEN_COLUMNS", "Nr;Próbka;Szczyt;Wyłączony z powodu", "No.;Specimen;Peak;Excluded because"},
    {"TXT_REPORT_FAILED_ON", "Poza granicami", "Failed on"},
    {"TXT_REPORT_FIGURE_NAMES",
     "Czas do szczytu;Szybkość narastania;Siła przy zerwaniu;Siła w czasie;Siła przy przemieszczeniu;"
     "Przemieszczenie przy sile;Przemieszczenie przy szczycie;Praca;Sztywność",
     "Time to peak;Loading rate;Force at break;Force at time;Force at displacement;Displacement at force;"
     "Displacement at peak;Work;Stiffness"},
    {"TXT_REPORT_DISPLACEMENT", "Siła w funkcji przemieszczenia", "Force against displacement"},
    {"TXT_REPORT_APPROVAL", "Zatwierdzenie", "Approval"},
    {"TXT_REPORT_STATISTICS", "Statystyka wyników", "Statistics of the results"},
    {"TXT_REPORT_STATISTICS_COLUMNS",
     "Wynik;n;Średnia;Odch. std. (n−1);Min.;Maks.;Mediana;Rozstęp;Cp;Cpk;Cpu;Cpl;Dolna gr. kontr.;Górna gr. kontr.;"
     "Poza granicami kontr.",
     "Result;n;Mean;Std. dev. (n−1);Least;Greatest;Median;Range;Cp;Cpk;Cpu;Cpl;Lower control;Upper control;"
     "Beyond control"},
    {"TXT_REPORT_SIGNATURE", "Wykonał;Zatwierdził;Data", "Tested by;Approved by;Date"},
    {"TXT_REPORT_NO_LIMIT", "brak", "none"},
    // A verification's certificate, and the window's verification.
    {"TXT_CERT_TITLE", "Świadectwo sprawdzenia toru siły", "Verification certificate of the force input"},
    {"TXT_CERT_SECTIONS", "Przyrząd;Wzorzec;Warunki;Odczyty i błędy;Błąd wskazania;Wynik",
     "Instrument;Reference equipment;Conditions;Readings and errors;Indication error;Verdict"},
    {"TXT_CERT_INSTRUMENT", "Numer seryjny;Oprogramowanie;Jednostka", "Serial number;Firmware;Unit"},
    {"TXT_CERT_REFERENCE", "Wzorzec;Nr wzorca;Świadectwo wzorca;Niepewność wzorca",
     "Reference;Its serial;Its certificate;Its uncertainty"},
    {"TXT_CERT_CONDITIONS", "Zakres;Punkty;Serie;Seria malejąca;Temperatura;Sprawdził;Rozpoczęto;Zakończono;Program",
     "Range;Points;Series;Decreasing series;Temperature;Operator;Started;Finished;Program"},
    {"TXT_CERT_YES_NO", "tak;nie", "yes;no"},
    {"TXT_CERT_MET", "spełnia;nie spełnia;pominięty", "met;not met;skipped"},
    {"TXT_CERT_POINT_VERDICT", "Wynik", "Verdict"},
    {"TXT_CERT_ZERO", "Błąd zera f0: %1 % (dopuszczalny %2 %)", "Zero error f0: %1 % (allowed %2 %)"},
    {"TXT_CERT_UNCERTAINTY", "niepewność wzorca %1 % obciążenia", "reference uncertainty %1 % of the load"},
    {"TXT_CERT_LIMITS", "Klasa %1: |q| ≤ %2 %, b ≤ %3 %, |v| ≤ %4 %, |f0| ≤ %5 %",
     "Class %1: |q| ≤ %2 %, b ≤ %3 %, |v| ≤ %4 %, |f0| ≤ %5 %"},
    {"TXT_CERT_VERDICT", "Klasa %1: %2. Najlepsza spełniona klasa: %3.", "Class %1: %2. Best class met: %3."},
    {"TXT_CERT_NONE", "żadna", "none"},
    {"TXT_CERT_AXES", "Obciążenie;Błąd wskazania q [%]", "Load;Indication error q [%]"},
    {"TXT_CERT_SIGNATURE", "Sprawdził;Zatwierdził;Data", "Verified by;Approved by;Date"},
    {"TXT_VERIFY_TITLE", "Sprawdzenie toru siły", "Verification of the force input"},
    {"TXT_VERIFY_FIELDS",
     "Wzorzec;Nr wzorca;Świadectwo wzorca;Niepewność wzorca [%];Zakres;Punkty [% zakresu];Serie rosnące;"
     "Seria malejąca;Temperatura [°C];Sprawdzający;Klasa;Ponownie po [mies.]",
     "Reference;Its serial;Its certificate;Its uncertainty [%];Range;Points [% of the range];Increasing series;"
     "Decreasing series;Temperature [°C];Operator;Class;Due again after [months]"},
    {"TXT_VERIFY_CLASSES", "Klasa", "Class"},
    {"TXT_VERIFY_BUTTONS", "Rozpocznij;Wznów;Odrzuć;Powtórz poprzedni;Pomiń;Przerwij;Zapisz świadectwo…;Zamknij",
     "Start;Resume;Discard;Repeat the last;Skip;Stop;Save certificate…;Close"},
    {"TXT_VERIFY_KEPT", "Przerwane sprawdzenie z %1 jest zachowane (%2 z %3 kroków).",
     "An interrupted verification begun %1 is kept (%2 of %3 steps)."},
    {"TXT_VERIFY_STEP", "Krok %1 z %2, seria %3", "Step %1 of %2, series %3"},
    {"TXT_VERIFY_APPLY", "Przyłóż %1 (%2 % zakresu), %3", "Apply %1 (%2 % of the range), %3"},
    {"TXT_VERIFY_PASSES", "rosnąco;malejąco", "increasing;decreasing"},
    {"TXT_VERIFY_UNLOAD", "Odciąż przyrząd (zero po serii)", "Unload the instrument (its zero after the series)"},
    {"TXT_VERIFY_STATE", "Wartość się zmienia;Stabilna: pobieranie próbek",
     "The value moves;Steady: taking the samples"},
    {"TXT_VERIFY_GONE", "Przyrząd odłączony: sprawdzenie jest zachowane i można je wznowić.",
     "The instrument is gone: the verification is kept and can be resumed."},
    {"TXT_VERIFY_NOT_KEPT", "Nie zapisano: %1", "Not written: %1"},
    {"TXT_VERIFY_SAVED", "Zapisano %1 i %2", "Written: %1 and %2"},
    {"TXT_VERIFY_LAST", "Sprawdzony %1, klasa %2;Sprawdzony %1, bez klasy;Nie sprawdzony;termin minął",
     "Verified %1, class %2;Verified %1, no class met;Not verified yet;due again"},
    {"TXT_VERIFY_NO_INSTRUMENT", "Brak przyrządu do sprawdzenia", "No instrument to verify"},
    {"TXT_REPORT_PAGE", "Strona %1 z %2", "Page %1 of %2"},
    {"TXT_DIALOG_REPORT", "Zapisz raport z testów", "Save the test report"},
    {"TXT_DIALOG_SAMPLES", "Zapisz próbki testu", "Save the test's samples"},
    // The file dialogs' titles, and the question before a file is replaced.
    {"TXT_DIALOG_RECORD_FILE", "Plik zapisu pomiarów", "Record file"},
    {"TXT_DIALOG_OPEN_RECORDS", "Otwórz plik pomiarów", "Open a record file"},
    {"TXT_DIALOG_SAVE_IMAGE", "Zapisz wykres jako obraz", "Save the plot as a picture"},
    {"TXT_DIALOG_EXPORT", "Eksportuj wyniki testów", "Export the test results"},
    {"TXT_DIALOG_CONFIG", "Zapisz ustawienia urządzenia", "Save the instrument's settings"},
    {"TXT_DIALOG_CONFIG_LOAD", "Wczytaj ustawienia urządzenia", "Load the instrument's settings"},
    // The settings file's menu, and a load's question and results, a line a value.
    {"TXT_CONFIG_SAVE", "Zapisz do pliku…", "Save to file…"},
    {"TXT_CONFIG_LOAD", "Wczytaj z pliku…", "Load from file…"},
    {"TXT_CONFIG_NO_FILE", "nie ma takiego pliku", "no such file"},
    {"TXT_CONFIG_LOAD_QUESTION", "Wysłać do urządzenia zmiany (%1) z pliku %2?",
     "Send the %1 changes of %2 to the instrument?"},
    {"TXT_CONFIG_CHANGE", "%1: %2 → %3", "%1: %2 → %3"},
    {"TXT_CONFIG_ADDRESS_KEPT", "Adres Modbus zostaje: plik pochodzi z innego urządzenia",
     "The Modbus address is kept: the file is of another instrument"},
    {"TXT_CONFIG_WRITTEN", "%1: zapisano", "%1: written"},
    {"TXT_CONFIG_READS_BACK", "%1: urządzenie podaje %2", "%1: the instrument reads back %2"},
    {"TXT_CONFIG_NO_ANSWER", "%1: wysłano, brak odpowiedzi", "%1: sent, no answer"},
    {"TXT_CONFIG_NOT_SENT", "%1: nie wysłano (%2)", "%1: not sent (%2)"},
    {"TXT_REPLACE_FILE", "Plik %1 już istnieje. Zastąpić go?", "%1 already exists. Replace it?"},
    // Why a found instrument could not be used.
    {"IDS_ACCESS", "Brak dostępu do %1 - reguła udev: %2", "No read/write access to %1 - udev rule: %2"},
    {"IDS_ACCESS_WINDOWS", "Brak dostępu do %1 - odłącz i podłącz przyrząd",
     "No access to %1 - unplug and plug it in again"},
    {"IDS_IN_USE", "%1 jest używany przez %2", "%1 is in use by %2"},
    {"TXT_ANOTHER_PROGRAM", "inny program", "another program"},
    // The connected instrument, in the tooltip of the connection state.
    {"TXT_INSTRUMENT_SERIAL", "Numer seryjny: %1", "Serial number: %1"},
    {"TXT_INSTRUMENT_PORT", "Port USB: %1", "USB port: %1"},
    // Sharing the instrument with other programs could not start.
    {"TXT_SHARE_FAILED", "Nie można udostępnić przyrządu innym programom: %1 (kolejna próba co 5 s)",
     "The instrument cannot be shared with other programs: %1 (tried again every 5 s)"},
    {"TXT_SHARE_TAKEN", "Inny program już udostępnia przyrząd: kolejna próba co 5 s",
     "Another program shares the instrument already: tried again every 5 s"},
    {"TXT_SHARE_STARTED", "Przyrząd jest udostępniony innym programom", "The instrument is shared with other programs"},
};

}  // namespace

// The table is taken by reference and changed in place, and nothing is returned. kMessages goes to
// AddSection as a whole, along with kMessageSection, so a new message needs only a row in the
// array. Rows whose texts are alike keep identifiers of their own: IDS_REC_FAILED,
// IDS_CONFIG_SAVE_FAILED and IDS_METHODS_NOT_SAVED all read "Błąd zapisu do %1: %2" in Polish, yet
// differ in English. Editing one of them leaves the others as they are.
void AddMessageTexts(TranslationTable& table) { AddSection(table, kMessageSection, kMessages); }

}  // namespace vestrix::i18n
