#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Log.h"

TEST(Event, HandlerUnsubscribingOthersDuringRaise) {
  engine::Event<int> ev;
  std::vector<std::string> calls;
  engine::SubscriptionId second = 0;
  ev.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    ev.Unsubscribe(second);
    ev.Subscribe([&](int) { calls.push_back("late"); });
  });
  second = ev.Subscribe([&](int) { calls.push_back("b"); });
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
  calls.clear();
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late"}));
}

TEST(Log, CaptureSeesLinesByLevel) {
  engine::LogCapture cap;
  engine::Log::Info("hello");
  engine::Log::Error("bad thing");
  EXPECT_TRUE(cap.Contains("hello"));
  EXPECT_EQ(cap.ErrorCount(), 1u);
}
