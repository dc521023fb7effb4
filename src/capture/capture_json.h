#pragma once

#include "capture/batch_record.h"
#include "capture/captured_trace.h"
#include "capture/force_test_capture.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <optional>

namespace vestrix::capture {

// The capture's things as JSON objects, and back: the report's document
// and a batch's journal write them alike. Times are numbers (a double
// holds every millisecond of 285,000 years); a value that is not finite is
// null.
QJsonValue JsonTime(std::int64_t ms);
std::int64_t TimeOf(const QJsonValue& v);
QJsonObject RulesObject(const CaptureSettings& rules);
CaptureSettings RulesOf(const QJsonObject& o);
QJsonObject TestObject(const CapturedTest& test);
// nullopt for an end or a verdict that is none.
std::optional<CapturedTest> TestOf(const QJsonObject& o);
QJsonObject TraceObject(const CapturedTrace& trace);
// nullopt for times, values (and counts) that differ in number.
std::optional<CapturedTrace> TraceOf(const QJsonObject& o);
QJsonObject RecordObject(const BatchRecord& record);
BatchRecord RecordOf(const QJsonObject& o);

}  // namespace vestrix::capture
