#include "sync/lock.h"

#include <condition_variable>
#include <mutex>

namespace vestrix::sync {

// The C++ library's own: on Linux they wait on futexes already, and the
// thread sanitizer knows them.
struct Lock::Native {
  std::mutex mutex;
};

Lock::Lock() : native_(std::make_unique<Native>()) {}
Lock::~Lock() = default;
void Lock::lock() { native_->mutex.lock(); }
void Lock::unlock() { native_->mutex.unlock(); }
bool Lock::try_lock() { return native_->mutex.try_lock(); }

struct Condition::Native {
  std::condition_variable condition;
};

Condition::Condition() : native_(std::make_unique<Native>()) {}
Condition::~Condition() = default;
void Condition::notify_one() { native_->condition.notify_one(); }
void Condition::notify_all() { native_->condition.notify_all(); }

void Condition::waitOnce(std::unique_lock<Lock>& lock, long long timeoutMs) {
  std::unique_lock<std::mutex> held(lock.mutex()->native_->mutex, std::adopt_lock);
  if (timeoutMs < 0) {
    native_->condition.wait(held);
  } else {
    native_->condition.wait_for(held, std::chrono::milliseconds(timeoutMs));
  }
  held.release();  // still held, by the caller's lock
}

}  // namespace vestrix::sync
