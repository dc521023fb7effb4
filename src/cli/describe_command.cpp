#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/parameter_access.h"
#include "cli/parameter_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vestrix::cli {

namespace {

constexpr int kDescribeSchema = 1;

const char* KindName(const protocol::Parameter& p) {
  switch (p.kind) {
    case protocol::ValueKind::Float32: return "number";
    case protocol::ValueKind::UInt32: return "whole number";
    case protocol::ValueKind::Index:
    case protocol::ValueKind::ModbusAddress: break;
  }
  return "list";
}

std::string Code(std::uint8_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

// A number's range and default as numbers; a list's entries with the value
// each is written by (its position from 0; for ModbusAdr the address).
QJsonObject ParameterDescription(const protocol::Parameter& p) {
  QJsonObject o{{"name", p.name},
                {"kind", KindName(p)},
                {"read_code", p.readCode},
                {"write_code", p.writeCode()},
                {"default", p.defaultValue}};
  if (p.isList()) {
    QJsonArray entries;
    for (int i = 0; i < p.choices.count(); ++i) {
      entries.append(QJsonObject{{"text", QString::fromStdString(p.choices.text(i))}, {"value", i + p.indexOffset()}});
    }
    o["entries"] = entries;
  } else {
    o["lower"] = static_cast<double>(p.lower);
    o["upper"] = static_cast<double>(p.upper);
  }
  return o;
}

}  // namespace

// Needs no instrument: the program's own table of the parameters.
int DescribeCommand(CommandContext& context) {
  const std::vector<std::string>& operands = context.args().operands;
  const std::vector<const protocol::Parameter*> parameters =
      operands.empty() ? AllParameters() : std::vector<const protocol::Parameter*>{&NamedParameter(operands.front())};
  if (context.args().has("--json")) {
    QJsonArray described;
    for (const protocol::Parameter* p : parameters) described.append(ParameterDescription(*p));
    const QJsonObject document{{"schema", kDescribeSchema}, {"parameters", described}};
    context.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    return kDone;
  }
  for (const protocol::Parameter* p : parameters) {
    std::string name = p->name;
    name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
    const std::string defaultText = p->isList() ? p->choices.text(static_cast<int>(p->defaultValue) - p->indexOffset())
                                    : p->kind == protocol::ValueKind::UInt32
                                        ? std::to_string(static_cast<long long>(p->defaultValue))
                                        : FixedText(static_cast<float>(p->defaultValue));
    context.print(name + ValueText(*p) + "; default " + defaultText + "; read " + Code(p->readCode) + ", write " +
                  Code(p->writeCode()));
  }
  return kDone;
}

}  // namespace vestrix::cli
