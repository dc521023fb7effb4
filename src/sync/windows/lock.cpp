#include "sync/lock.h"

#include <algorithm>

#include <windows.h>

namespace vestrix::sync {

// A slim reader/writer lock and a condition variable of the system: they
// wait on addresses, not on kernel objects, and under wine on futexes
// without a word to wine's server.
struct Lock::Native {
  SRWLOCK lock = SRWLOCK_INIT;
};

Lock::Lock() : native_(std::make_unique<Native>()) {}
Lock::~Lock() = default;
void Lock::lock() { ::AcquireSRWLockExclusive(&native_->lock); }
void Lock::unlock() { ::ReleaseSRWLockExclusive(&native_->lock); }
bool Lock::try_lock() { return ::TryAcquireSRWLockExclusive(&native_->lock) != 0; }

struct Condition::Native {
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

Condition::Condition() : native_(std::make_unique<Native>()) {}
Condition::~Condition() = default;
void Condition::notify_one() { ::WakeConditionVariable(&native_->condition); }
void Condition::notify_all() { ::WakeAllConditionVariable(&native_->condition); }

void Condition::waitOnce(std::unique_lock<Lock>& lock, long long timeoutMs) {
  const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(std::min<long long>(timeoutMs, INFINITE - 1));
  ::SleepConditionVariableSRW(&native_->condition, &lock.mutex()->native_->lock, limit, 0);
}

}  // namespace vestrix::sync
