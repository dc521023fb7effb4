/*
 * Reads one named parameter, or every parameter when the name is "all" in any case, from the
 * instrument and prints it. Without --json each value is a line of words; with --json a single
 * parameter is one compact JSON line, and all of them make a configuration backup document stamped
 * with this program's version, the time and the device's node and serial number.
 */
#include "capture/results_file.h"
#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/parameter_access.h"
#include "clock/iso_time.h"
#include "config/configuration_backup.h"
#include "config/parameter_text.h"
#include "options/command_line.h"

#include <QJsonDocument>

#include <algorithm>

namespace vestrix::cli {

int GetCommand(CommandContext& context) {
  const std::string name = context.args().operands.at(0);
  const bool json = context.args().has("--json");
  const bool all = QString::fromStdString(name).compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
  const std::vector<const protocol::Parameter*> parameters =
      all ? AllParameters() : std::vector<const protocol::Parameter*>{&NamedParameter(name)};
  InstrumentSession& session = context.connect();
  // Everything is read before anything is printed.
  const std::vector<protocol::ParameterValue> values = ReadParameters(session, parameters);
  if (json && all) {
    const config::BackupOrigin origin{"vestrix-cli " + options::kVersion,
                                      clock::IsoText(context.env().unixMs(), context.utc()).toStdString(),
                                      context.deviceNode(), context.deviceSerial()};
    context.write(config::BackupDocument(values, origin));
  } else if (json) {
    // Compact, so a single value is one line a script can read.
    context.print(QJsonDocument(config::ParameterJson(values.front())).toJson(QJsonDocument::Compact).toStdString());
  } else if (!all) {
    context.print(config::ValueWords(values.front()));
  } else {
    for (const protocol::ParameterValue& value : values) {
      std::string line = value.parameter->name;
      // Names are padded to 16 columns with at least one space after: "TensConst" (9) becomes 16
      // wide, a 20-character name 21.
      line.resize(std::max<std::size_t>(line.size() + 1, 16), ' ');
      context.print(line + config::ValueWords(value));
    }
  }
  return kDone;
}

}  // namespace vestrix::cli
