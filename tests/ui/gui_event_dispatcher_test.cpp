// The window thread's event loop (the tests' own: their main installs it as
// the programs do) keeps Qt's promises: a 15 ms timer ticks at its pace in
// the loop and in a nested one, events posted from other threads arrive in
// the order posted, a quit ends the loop it was meant for, and timers come
// and go while the loop runs.
#include "ui/gui_event_dispatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vestrix::ui {
namespace {

TEST(GuiEventLoop, AFifteenMillisecondTimerTicksAtItsPaceAlsoInANestedLoop) {
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  poll.setInterval(15);
  int ticks = 0;
  int nestedTicks = 0;
  bool inNested = false;
  QEventLoop outer;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    ++ticks;
    if (inNested) ++nestedTicks;
    if (ticks == 10) {
      // As a dialog opened by a click does: a loop of its own, from
      // outside the timer's handler.
      QTimer::singleShot(0, [&] {
        QEventLoop nested;
        inNested = true;
        QMetaObject::Connection enough = QObject::connect(&poll, &QTimer::timeout, [&] {
          if (nestedTicks == 10) nested.quit();
        });
        nested.exec();
        QObject::disconnect(enough);
        inNested = false;
      });
    }
    if (ticks == 30) outer.quit();
  });
  QElapsedTimer clock;
  clock.start();
  poll.start();
  outer.exec();
  poll.stop();
  EXPECT_EQ(ticks, 30);
  EXPECT_EQ(nestedTicks, 10);
  // 30 ticks of 15 ms: never sooner than the interval allows (a loose
  // bound against a timer that ticks as fast as the loop turns).
  EXPECT_GE(clock.elapsed(), 29 * 15 - 15);
}

TEST(GuiEventLoop, EventsPostedFromOtherThreadsArriveInTheOrderPosted) {
  constexpr int kPerThread = 2000;
  constexpr int kThreads = 3;
  std::vector<std::vector<int>> seen(kThreads);
  QObject receiver;
  QEventLoop loop;
  int arrived = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        QMetaObject::invokeMethod(
            &receiver,
            [&, t, i] {
              seen[t].push_back(i);
              if (++arrived == kThreads * kPerThread) loop.quit();
            },
            Qt::QueuedConnection);
      }
    });
  }
  loop.exec();
  for (std::thread& poster : posters) poster.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST(GuiEventLoop, AQuitFromAnotherThreadEndsTheLoopThatWaits) {
  QEventLoop loop;
  std::thread quitter([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
  EXPECT_EQ(loop.exec(), 0);
  quitter.join();
}

TEST(GuiEventLoop, TimersStartedAndStoppedWhileItRunsTickOnlyWhileStarted) {
  QEventLoop loop;
  QTimer fast;  // under 20 ms: the kind the loop keeps in the queue itself
  fast.setTimerType(Qt::PreciseTimer);
  fast.setInterval(12);
  QTimer slow;
  slow.setInterval(60);
  int fastTicks = 0;
  int slowTicks = 0;
  int fastAfterStop = 0;
  bool fastStopped = false;
  QObject::connect(&fast, &QTimer::timeout, [&] {
    if (fastStopped) ++fastAfterStop;
    if (++fastTicks == 5) {
      fast.stop();
      fastStopped = true;
    }
  });
  QObject::connect(&slow, &QTimer::timeout, [&] {
    // Two slow ticks after the fast timer stopped: room for a stray tick.
    if (fastStopped && ++slowTicks == 2) loop.quit();
  });
  fast.start();
  slow.start();
  loop.exec();
  EXPECT_EQ(fastTicks, 5);
  EXPECT_EQ(fastAfterStop, 0);
  // Started again, it ticks again.
  fastStopped = false;
  QObject::connect(&fast, &QTimer::timeout, &loop, &QEventLoop::quit);
  fast.start();
  loop.exec();
  EXPECT_EQ(fastTicks, 6);
}

}  // namespace
}  // namespace vestrix::ui
