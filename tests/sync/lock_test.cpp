// The system's lock and condition variable: mutual exclusion, a wake that
// is never lost, and a timed wait that ends on time or on its condition.
#include "sync/lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vestrix::sync {
namespace {

TEST(Lock, KeepsACounterWholeAcrossThreads) {
  Lock lock;
  long long counter = 0;
  constexpr int kThreads = 4, kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard held(lock);
        ++counter;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

// Two threads hand a token back and forth, as the reader and the GUI
// thread hand a report: a lost wake would hang here (ctest's time limit).
TEST(Condition, PingPongLosesNoWake) {
  Lock lock;
  Condition changed;
  int turn = 0;  // even: ours, odd: theirs
  constexpr int kTurns = 20000;
  std::thread other([&] {
    std::unique_lock held(lock);
    for (int i = 0; i < kTurns; ++i) {
      changed.wait(held, [&] { return turn % 2 == 1; });
      ++turn;
      changed.notify_all();
    }
  });
  {
    std::unique_lock held(lock);
    for (int i = 0; i < kTurns; ++i) {
      ++turn;
      changed.notify_one();
      changed.wait(held, [&] { return turn % 2 == 0; });
    }
  }
  other.join();
  EXPECT_EQ(turn, 2 * kTurns);
}

TEST(Condition, ATimedWaitEndsOnItsConditionOrItsTime) {
  Lock lock;
  Condition changed;
  std::unique_lock held(lock);
  // Nothing comes: false, and not before the time.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(changed.wait_for(held, std::chrono::milliseconds(30), [] { return false; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  // What already holds: true at once, even with no time at all.
  EXPECT_TRUE(changed.wait_for(held, std::chrono::milliseconds(0), [] { return true; }));
  // Set by another thread: true.
  bool set = false;
  std::thread setter([&] {
    std::lock_guard inner(lock);
    set = true;
    changed.notify_all();
  });
  EXPECT_TRUE(changed.wait_for(held, std::chrono::hours(1), [&] { return set; }));
  held.unlock();
  setter.join();
}

}  // namespace
}  // namespace vestrix::sync
