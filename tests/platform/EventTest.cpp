#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Short lists and long ones take different snapshots: both keep the raise-time rules.
TEST(Event, ListsOfEverySizeKeepTheirRulesDuringRaise) {
  for (int size = 1; size <= 7; ++size) {
    SCOPED_TRACE("handlers: " + std::to_string(size));
    engine::Event<> ev;
    std::string calls;
    std::vector<engine::SubscriptionId> ids;
    for (int i = 0; i < size; ++i)
      ids.push_back(ev.Subscribe([&, i] {
        calls += static_cast<char>('a' + i);
        // The first one drops the last one and adds another, which runs from the next raise on.
        if (i == 0) {
          ev.Unsubscribe(ids.back());
          ev.Subscribe([&] { calls += '+'; });
        }
      }));
    std::string expected;
    for (int i = 0; i < size - 1; ++i) expected += static_cast<char>('a' + i);
    ev.Raise();
    EXPECT_EQ(calls, size == 1 ? "a" : expected);
    calls.clear();
    ev.Raise();
    // The one dropped at the first raise stays gone; the first raise's addition now runs, and the
    // second raise's does not yet.
    EXPECT_EQ(calls, (size == 1 ? "" : expected) + "+");
  }
}

TEST(Log, CaptureSeesLinesByLevel) {
  engine::LogCapture cap;
  engine::Log::Info("hello");
  engine::Log::Error("bad thing");
  EXPECT_TRUE(cap.Contains("hello"));
  EXPECT_EQ(cap.ErrorCount(), 1u);
}
