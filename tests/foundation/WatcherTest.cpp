/*
 * Exercises a job counter that raises its done event whenever the consumed work catches up with
 * the produced work, which can happen more than once.
 */
#include "foundation/Watcher.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

TEST(Watcher, GuardJobKeepsEarlyCompletionsFromFiring) {
  engine::LogCapture log;
  Helper::Watcher w;
  int fired = 0;
  w.Produce(1);  // guard
  w.Produce(2);
  w.OnWorkDoneEvent.Subscribe([&] { ++fired; });
  w.Consume();
  w.Consume();
  // The total is 1 + 2 = 3, so two finished jobs still leave the guard open.
  EXPECT_EQ(fired, 0);
  w.Consume();  // the guard
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(log.Contains("watcher 3所有任务完成！"));
}

TEST(Watcher, FiresAgainWhenCountsMeetAgain) {
  engine::LogCapture log;
  Helper::Watcher w;
  int fired = 0;
  w.OnWorkDoneEvent.Subscribe([&] { ++fired; });
  w.Produce(1);
  w.Consume();
  w.Produce(2);
  w.Consume();
  EXPECT_EQ(fired, 1);
  w.Consume();
  EXPECT_EQ(fired, 2);
}

TEST(Watcher, NoHandlerNoLineAndResetDropsHandlers) {
  engine::LogCapture log;
  Helper::Watcher w;
  w.Produce(1);
  w.Consume();
  EXPECT_FALSE(log.Contains("所有任务完成"));
  int fired = 0;
  w.OnWorkDoneEvent.Subscribe([&] { ++fired; });
  w.Reset();
  EXPECT_EQ(w.TotalWork, 0);
  EXPECT_EQ(w.CurrentWork, 0);
  w.Produce(1);
  w.Consume();
  // The counts met again, so only the dropped handler explains the zero.
  EXPECT_EQ(fired, 0);
}
