/*
 * Turns a Refusal, and the connected instrument's identity, into texts in the active language
 * through the lookup given. RefusalLine also returns the parts of its text that are paths, so the
 * status bar can shorten them.
 */
#include "device/instrument_texts.h"

#include "device/access_help.h"
#include "hid/hid_device.h"

namespace vestrix::device {

StatusLine RefusalLine(const Refusal& refusal, const MessageLookup& message, const QString& executableFolder) {
  const QString node = QString::fromStdString(refusal.node);
  if (refusal.kind == Refusal::Kind::InUse) {
    // When the system named no holder, a generic phrase takes its place.
    const QString holder = refusal.holder.empty() ? message(QStringLiteral("TXT_ANOTHER_PROGRAM"))
                                                  : QString::fromStdString(refusal.holder);
    return {message(QStringLiteral("IDS_IN_USE")).arg(node, holder), {node}};
  }
  // NoAccess: the access help gives the message and, on some systems, a path; the message gets one
  // or two arguments to match.
  const AccessHelp help = AccessHelpFor(executableFolder);
  const QString text = message(QString::fromLatin1(help.messageId));
  if (help.path.isEmpty()) return {text.arg(node), {node}};
  return {text.arg(node, help.path), {node, help.path}};
}

QString IdentityText(const hid::HidDevice* instrument, const MessageLookup& message) {
  if (instrument == nullptr) return {};
  QStringList lines;
  const QString serial = QString::fromStdU16String(instrument->SerialNumber());
  // The serial line always appears, with the unknown text when the serial is empty; the port line
  // appears only when a port is known.
  lines << message(QStringLiteral("TXT_INSTRUMENT_SERIAL"))
               .arg(serial.isEmpty() ? message(QStringLiteral("TXT_REPORT_UNKNOWN")) : serial);
  if (!instrument->portPath().empty()) {
    lines << message(QStringLiteral("TXT_INSTRUMENT_PORT")).arg(QString::fromStdString(instrument->portPath()));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vestrix::device
