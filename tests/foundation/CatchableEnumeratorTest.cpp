/*
 * Checks the wrapper that runs a routine and turns an exception inside it into a quiet end with
 * callbacks. Small routines that throw, yield or finish are wrapped and advanced, either by hand
 * with MoveNext or by an engine stepping a coroutine. A failure in a nested wrapper sets a flag on
 * the outer one, which then ends at its next advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CatchableEnumerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using engine::Routine;

namespace {

struct Trace {
  std::vector<std::string> lines;
};

class Host : public engine::Component {};

// Gets through one advance and throws on the second, so the failure happens inside a running
// routine, not at its start.
Routine Thrower(Trace& t) {
  t.lines.push_back("C runs");
  co_yield nullptr;
  throw std::runtime_error("C failed");
}

Routine Middle(Trace& t, int& cbC) {
  t.lines.push_back("B runs");
  co_yield std::make_shared<CatchableEnumerator>(Thrower(t), [&cbC] { ++cbC; });
  t.lines.push_back("B after C");
}

// Middle is yielded as a plain routine, without a callback of its own; the failure has to pass
// through it from the inner wrapper to the outer one.
Routine Outer(Trace& t, int& cbC) {
  t.lines.push_back("A runs");
  co_yield Middle(t, cbC);
  t.lines.push_back("A after B");
}

TEST(CatchableEnumerator, NestedThrowEndsTheChainAndCallsEachCallbackOnce) {
  engine::LogCapture capture;
  engine::Engine engine;
  Trace t;
  int cbOuter = 0, cbC = 0;
  Host* h = engine::Node::Create("rider")->AddComponent<Host>();
  h->StartCoroutine(std::make_shared<CatchableEnumerator>(Outer(t, cbC), [&] { ++cbOuter; }));
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"A runs", "B runs", "C runs"}));
  EXPECT_EQ(cbC, 1);
  EXPECT_EQ(cbOuter, 1);
  EXPECT_EQ(engine.RoutineCount(), 0u);
  EXPECT_EQ(capture.ErrorCount(), 0u);  // swallowed
}

Routine Direct() {
  co_yield nullptr;
  throw std::runtime_error("direct");
}

TEST(CatchableEnumerator, DirectThrowCallsTheCallbackAndEnds) {
  int calls = 0;
  CatchableEnumerator c(Direct(), [&] { ++calls; });
  // The first advance stops at the yield; the second meets the throw, which comes back as false
  // instead of an exception.
  EXPECT_TRUE(c.MoveNext());
  EXPECT_FALSE(c.MoveNext());
  EXPECT_EQ(calls, 1);
}

TEST(CatchableEnumerator, SubExceptionEndsOnTheNextAdvance) {
  std::vector<std::string> order;
  auto outer = std::make_shared<CatchableEnumerator>(Direct(), [&] { order.push_back("outer"); });
  outer->BindExceptionCallback([&] { order.push_back("second"); });
  // Set by hand in place of a nested failure. The first advance of Direct() would otherwise return
  // true, so the false below comes from the flag.
  outer->subExceptionCatched = true;
  EXPECT_FALSE(outer->MoveNext());
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "second"}));
}

Routine Yields(Trace& t) {
  co_yield engine::WaitForSeconds{1};
  co_yield Direct();
  t.lines.push_back("never");
}

TEST(CatchableEnumerator, CurrentWrapsNestedRoutinesAndPassesWaitsThrough) {
  Trace t;
  auto c = std::make_shared<CatchableEnumerator>(Yields(t), nullptr);
  ASSERT_TRUE(c->MoveNext());
  EXPECT_TRUE(std::holds_alternative<engine::WaitForSeconds>(c->Current()));
  ASSERT_TRUE(c->MoveNext());
  auto v = c->Current();
  auto* nested = std::get_if<std::shared_ptr<engine::IEnumerator>>(&v);
  ASSERT_TRUE(nested && *nested);
  auto inner = std::dynamic_pointer_cast<CatchableEnumerator>(*nested);
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->MoveNext());
  EXPECT_FALSE(inner->MoveNext());  // throws inside: notice reaches the outer wrapper
  EXPECT_TRUE(c->subExceptionCatched);
  EXPECT_FALSE(c->MoveNext());  // no callback of its own: just ends
  EXPECT_TRUE(t.lines.empty());
}

Routine Leaf(Trace& t) {
  co_yield nullptr;
  t.lines.push_back("leaf");
}

Routine Fine(Trace& t) {
  co_yield Leaf(t);
  t.lines.push_back("done");
}

TEST(CatchableEnumerator, ChainWithoutThrowRunsToTheEnd) {
  engine::Engine engine;
  Trace t;
  int calls = 0;
  Host* h = engine::Node::Create("h")->AddComponent<Host>();
  h->StartCoroutine(std::make_shared<CatchableEnumerator>(Fine(t), [&] { ++calls; }));
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"leaf", "done"}));
  EXPECT_EQ(calls, 0);
}

}  // namespace
