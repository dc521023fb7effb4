/*
 * Steps through a verification. The size of record_.taken is the current step's index, and
 * reading_ is a PointReading for that step's load. begin() rebuilds reading_ in the constructor
 * and after each feed, skip and repeat.
 */
#include "verification/verification_session.h"

#include "verification/verification_results.h"

namespace vestrix::verification {

// steps_ is built from record_.setup, which has already been moved in, because members are
// initialized in declaration order.
VerificationSession::VerificationSession(VerificationRecord record, StabilityRule rule)
    : record_(std::move(record)), rule_(rule), steps_(Steps(record_.setup)), reading_(0, record_.setup.range, rule) {
  // Readings past the last step are dropped, so stepIndex() never exceeds stepCount().
  if (record_.taken.size() > steps_.size()) record_.taken.resize(steps_.size());
  begin();
}

void VerificationSession::begin() {
  reading_ = PointReading(allDone() ? 0 : steps_[stepIndex()].load, record_.setup.range, rule_);
}

bool VerificationSession::feed(double value) {
  if (allDone()) return false;
  if (reading_.feed(value) != PointReading::State::Done) return false;
  record_.taken.push_back({false, reading_.mean()});
  begin();
  return true;
}

void VerificationSession::skip() {
  if (allDone()) return;
  record_.taken.push_back({true, 0});
  begin();
}

bool VerificationSession::repeat() {
  if (record_.taken.empty()) return false;
  // Dropping the last entry makes that step current again, and begin() starts a fresh reading at
  // its load.
  record_.taken.pop_back();
  begin();
  return true;
}

VerificationRecord VerificationSession::finish(const QByteArray& finishedIso) const {
  VerificationRecord r = record_;
  r.finished = finishedIso;
  const VerificationResults results = Compute(r);
  // If the class is not in the table, classMet keeps the value already in the record.
  if (const VerificationClass* chosen = FindClass(r.classes, r.setup.className))
    r.classMet = Judge(results, *chosen).met;
  const std::optional<VerificationClass> best = BestClassMet(results, r.classes);
  r.bestClass = best ? best->name : QString();
  return r;
}

}  // namespace vestrix::verification
