#pragma once

#include "verification/verification_classes.h"
#include "verification/verification_plan.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vestrix::verification {

// The instrument verified, as it names itself.
struct InstrumentIdentity {
  QString serial;
  QString firmware;
  QString unit;  // "" when it does not say
};

// One step's outcome: its reading, or skipped by the operator.
struct Taken {
  bool skipped = false;
  double reading = 0;
};

// A verification as it goes: what was asked, of which instrument, and the
// steps done so far (in the order of Steps(setup)). Kept after every step,
// so that an interrupted one can be resumed; complete once every step is.
struct VerificationRecord {
  VerificationSetup setup;
  InstrumentIdentity instrument;
  QString program;
  QByteArray started;  // ISO 8601 with the zone's offset
  QByteArray finished;
  std::vector<Taken> taken;
  // Once finished: the class asked for met or not, and the best class met
  // ("" none), as judged then.
  bool classMet = false;
  QString bestClass;
  // The table of classes it was judged by.
  std::vector<VerificationClass> classes;

  bool complete() const { return taken.size() >= Steps(setup).size(); }
};

QByteArray RecordJson(const VerificationRecord& record);
// nullopt with why when the text is not such a record, its steps do not
// fit its setup, or its class is not in its table.
std::optional<VerificationRecord> ReadRecordJson(const QByteArray& json, QString* why);

// A number of a reading as the certificate and the CSV both write it.
QString ReadingText(double value, QChar separator = QLatin1Char('.'));

// The raw readings, one line per step done: series;pass;point_percent;load;reading
// (reading "skipped" for a skipped one), separated by semicolons.
QByteArray ReadingsCsv(const VerificationRecord& record);

}  // namespace vestrix::verification
