#pragma once

#include "verification/verification_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vestrix::verification {

// The verifications of each instrument, kept beside the settings in
// "verifications/<serial>/": the one under way as "incomplete.json"
// (rewritten whole after every step), each finished one as
// "<finished time>.json".
QString InstrumentFolder(const QString& settingsFile, const QString& serial);

// The instrument's interrupted verification, if one is kept; why it could
// not be read in *why (nothing then).
std::optional<VerificationRecord> Incomplete(const QString& settingsFile, const QString& serial, QString* why);
// Each returns nullopt when done, else why not.
std::optional<QString> KeepIncomplete(const QString& settingsFile, const VerificationRecord& record);
std::optional<QString> DiscardIncomplete(const QString& settingsFile, const QString& serial);
// Keeps a finished verification and drops the incomplete one.
std::optional<QString> KeepFinished(const QString& settingsFile, const VerificationRecord& record);

// The instrument's latest finished verification.
std::optional<VerificationRecord> LastVerified(const QString& settingsFile, const QString& serial);
// What the window's verification remembers: the setup last begun (the
// reference, the range, the operator...) and after how many months an
// instrument is due again (0: never), in "verifications/preferences.json".
struct VerificationPreferences {
  std::optional<VerificationSetup> setup;
  int intervalMonths = 12;
};
VerificationPreferences LoadPreferences(const QString& settingsFile);
std::optional<QString> SavePreferences(const QString& settingsFile, const VerificationPreferences& preferences);

// Whether `months` have passed since it finished (never when months < 1).
bool Overdue(const VerificationRecord& last, std::int64_t nowWallMs, int months);

}  // namespace vestrix::verification
