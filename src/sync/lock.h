#pragma once

#include <chrono>
#include <memory>
#include <mutex>

namespace vestrix::sync {

// A mutex and its condition variable of the system's cheapest kind, for
// what a worker and the GUI thread hand across at every poll. Where the C++
// library's stand on kernel objects (mingw's do, and under wine each of
// their waits and wakes is a round trip to wine's server), these wait in
// user space. Use the Lock with std::lock_guard and std::unique_lock.
class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void lock();
  void unlock();
  bool try_lock();

 private:
  friend class Condition;
  struct Native;
  std::unique_ptr<Native> native_;
};

// A condition variable over a Lock, with the C++ library's calls.
class Condition {
 public:
  Condition();
  ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  void notify_one();
  void notify_all();

  template <typename Predicate>
  void wait(std::unique_lock<Lock>& lock, Predicate done) {
    while (!done()) waitOnce(lock, -1);
  }

  // Whether done() holds at the end, as std::condition_variable::wait_for.
  template <typename Predicate>
  bool wait_for(std::unique_lock<Lock>& lock, std::chrono::milliseconds timeout, Predicate done) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return done();
      waitOnce(lock, left.count());
    }
    return true;
  }

 private:
  // Waits for a notification or so many milliseconds (-1: no limit); may
  // return without either, as every condition variable may.
  void waitOnce(std::unique_lock<Lock>& lock, long long timeoutMs);

  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace vestrix::sync
