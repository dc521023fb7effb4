#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/parameter_access.h"
#include "config/parameter_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string_view>

namespace vestrix::cli {

namespace {

constexpr int kDescribeSchema = 1;

// What a value is measured in: a unit of its own, or that of the input
// another parameter chooses (the trigger's and the relays' levels follow
// their source; the bridge's capacity and offset the tensometric unit).
struct ValueUnit {
  const char* parameter;
  const char* unit;  // its own, or nullptr
  const char* of;    // the parameter whose input's unit it takes, or nullptr
};

constexpr ValueUnit kUnits[] = {
    {"TensConst", "mV/V", nullptr},
    {"TensRange", nullptr, "TensUnit"},
    {"TensOffset", nullptr, "TensUnit"},
    {"TriggerStart", nullptr, "TriggerSource"},
    {"TriggerStop", nullptr, "TriggerSource"},
    {"Pk1On", nullptr, "Pk1Source"},
    {"Pk1Off", nullptr, "Pk1Source"},
    {"Pk2On", nullptr, "Pk2Source"},
    {"Pk2Off", nullptr, "Pk2Source"},
    {"ModbusBr", "bit/s", nullptr},
};

const ValueUnit* UnitOf(const protocol::Parameter& p) {
  for (const ValueUnit& u : kUnits) {
    if (std::string_view(u.parameter) == p.name) return &u;
  }
  return nullptr;
}

QJsonValue UnitJson(const protocol::Parameter& p) {
  const ValueUnit* u = UnitOf(p);
  if (u == nullptr) return QJsonValue();
  if (u->unit != nullptr) return QString::fromLatin1(u->unit);
  return QJsonObject{{"of", u->of}};
}

std::string UnitText(const protocol::Parameter& p) {
  const ValueUnit* u = UnitOf(p);
  if (u == nullptr) return "";
  if (u->unit != nullptr) return std::string("; in ") + u->unit;
  if (std::string_view(u->of) == "TensUnit") return "; in the unit TensUnit names";
  return std::string("; in the unit of the input ") + u->of + " chooses";
}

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
                {"default", p.defaultValue},
                {"unit", UnitJson(p)}};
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
                                        : config::FixedText(static_cast<float>(p->defaultValue));
    context.print(name + config::ValueText(*p) + UnitText(*p) + "; default " + defaultText + "; read " +
                  Code(p->readCode) + ", write " + Code(p->writeCode()));
  }
  return kDone;
}

}  // namespace vestrix::cli
