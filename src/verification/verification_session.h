#pragma once

#include "verification/point_reading.h"
#include "verification/verification_record.h"

#include <optional>
#include <vector>

namespace vestrix::verification {

// A verification under way, step by step: the samples read the current
// step; once its reading is taken (or the step skipped) the next begins.
// The operator may read the last step again.
class VerificationSession {
 public:
  explicit VerificationSession(VerificationRecord record, StabilityRule rule = {});

  const VerificationRecord& record() const { return record_; }
  std::size_t stepCount() const { return steps_.size(); }
  // The step being read (0-based), stepCount() once all are done.
  std::size_t stepIndex() const { return record_.taken.size(); }
  bool allDone() const { return stepIndex() >= steps_.size(); }
  const Step* current() const { return allDone() ? nullptr : &steps_[stepIndex()]; }
  const PointReading& reading() const { return reading_; }

  // A sample of the force: true when it completed the step.
  bool feed(double value);
  void skip();
  // The last step done is read again; false when none is.
  bool repeat();

  // Judges a session whose steps are all done against its class and
  // every class: the record as it is kept and certified.
  VerificationRecord finish(const QByteArray& finishedIso) const;

 private:
  void begin();

  VerificationRecord record_;
  StabilityRule rule_;
  std::vector<Step> steps_;
  PointReading reading_;
};

}  // namespace vestrix::verification
