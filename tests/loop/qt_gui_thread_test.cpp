// The Qt event loop's GUI thread on this system's wake channel: what workers
// hand it runs there, in order, also inside a nested event loop.
#include "loop/qt_gui_thread.h"

#include "support/qt_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vestrix::loop {
namespace {

// A single worker posts 2000 calls; each call records its index and counts itself if it runs on
// any thread but the test's own.
TEST(QtGuiThread, CallsPostedByWorkersRunOnTheGuiThreadInOrder) {
  QtGuiThread gui;
  const std::thread::id guiId = std::this_thread::get_id();
  std::vector<int> seen;
  std::atomic<int> offThread{0};
  constexpr int kCalls = 2000;
  std::thread worker([&] {
    for (int i = 0; i < kCalls; ++i) {
      gui.post([&, i] {
        if (std::this_thread::get_id() != guiId) ++offThread;
        seen.push_back(i);
      });
    }
  });
  // The calls run only while this thread pumps, so the worker may still be posting when all have
  // arrived; it is joined afterwards.
  EXPECT_TRUE(testing::PumpUntil([&] { return static_cast<int>(seen.size()) == kCalls; }));
  worker.join();
  EXPECT_EQ(offThread, 0);
  // ASSERT stops at the first index out of place instead of reporting every later one.
  for (int i = 0; i < static_cast<int>(seen.size()); ++i) ASSERT_EQ(seen[i], i);
}

TEST(QtGuiThread, BlockingCallsOfSeveralWorkersAllReturnWithTheirErrors) {
  QtGuiThread gui;
  constexpr int kWorkers = 4, kCalls = 200;
  int ran = 0;  // GUI thread only
  std::atomic<int> errors{0}, finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i) {
        try {
          gui.invokeBlocking([&, i] {
            ++ran;
            // The throw happens for i = 0, 50, 100 and 150, which is 4 per worker and 16 over the
            // 4 workers, and each error is caught back in the worker that made the call.
            if (i % 50 == 0) throw std::runtime_error("refused");
          });
        } catch (const std::runtime_error&) {
          ++errors;
        }
      }
      ++finished;
    });
  }
  // The workers block until their calls are served, so this thread must pump until all 4 report
  // that they are finished.
  EXPECT_TRUE(testing::PumpUntil([&] { return finished == kWorkers; }));
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(ran, kWorkers * kCalls);
  EXPECT_EQ(errors, kWorkers * (kCalls / 50));
}

// A dialog's own event loop serves the workers as the main loop does.
TEST(QtGuiThread, ANestedEventLoopServesTheWorkers) {
  QtGuiThread gui;
  bool inner = false, nestedServed = false;
  std::thread worker;
  gui.post([&] {
    // The worker is started from inside a posted call, so its blocking call can only be served by
    // the nested pump at 279, while inner is true.
    worker = std::thread([&] { gui.invokeBlocking([&] { nestedServed = inner; }); });
    inner = true;
    EXPECT_TRUE(testing::PumpUntil([&] { return nestedServed; }));
    inner = false;
  });
  // worker becomes joinable only once the posted call has assigned it, so this pump also waits for
  // the outer call to start.
  EXPECT_TRUE(testing::PumpUntil([&] { return worker.joinable(); }));
  worker.join();
  EXPECT_TRUE(nestedServed);
}

TEST(QtGuiThread, AnErrorOfAPostedCallGoesToItsHandler) {
  std::vector<std::string> errors;
  // The handler gets the exception_ptr of a posted call that threw, and rethrows it to read the
  // message.
  QtGuiThread gui([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
    }
  });
  bool after = false;
  std::thread worker([&] {
    gui.post([] { throw std::runtime_error("bad report"); });
    // The call posted after the throwing one still runs, and exactly one error is recorded.
    gui.post([&] { after = true; });
  });
  worker.join();
  EXPECT_TRUE(testing::PumpUntil([&] { return after; }));
  EXPECT_EQ(errors, std::vector<std::string>{"bad report"});
}

}  // namespace
}  // namespace vestrix::loop
