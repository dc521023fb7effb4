// This system's wake channel: wakes from other threads before the loop
// answers come as one (however many: the system's queue never fills), and a
// wake after the answer is answered again.
#include "loop/wake_channel.h"

#include "support/qt_pump.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

namespace vestrix::loop {
namespace {

TEST(WakeChannel, ManyWakesBeforeTheAnswerComeAsOneAndALaterWakeIsAnsweredAgain) {
  int answers = 0;
  const std::unique_ptr<WakeChannel> channel = CreateWakeChannel([&answers] { ++answers; });
  // More than the system's queue takes of posted messages (ten thousand on
  // Windows), from another thread, while the loop does not run.
  std::thread waker([&channel] {
    for (int i = 0; i < 30000; ++i) channel->wake();
  });
  waker.join();
  EXPECT_TRUE(testing::PumpUntil([&] { return answers >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(answers, 1);

  std::thread again([&channel] { channel->wake(); });
  again.join();
  EXPECT_TRUE(testing::PumpUntil([&] { return answers == 2; }));
}

}  // namespace
}  // namespace vestrix::loop
