#pragma once

#include "config/ui/config_page.h"
#include "verification/verification_record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vestrix {

// What the window keeps in the audit log beside the settings file; each
// says why it could not, or nullopt.

// A change the configuration page sent, with the instrument's serial
// number. The window does not read a write back: the record says it was
// not asked.
std::optional<QString> KeepConfigChange(const QString& settingsFile, const config::ConfigChange& change,
                                        const QString& serial, std::int64_t wallMs);
// A sealed batch folder, by the SHA-256 of its manifest.
std::optional<QString> KeepSealedBatch(const QString& settingsFile, const QString& folder, const QString& serial,
                                       std::int64_t wallMs);
// A finished verification, its verdict, by the SHA-256 of its record.
std::optional<QString> KeepVerification(const QString& settingsFile, const verification::VerificationRecord& record,
                                        std::int64_t wallMs);

}  // namespace vestrix
