/*
 * Exercises the ring buffer in one thread for growth, wrapping and clearing, then with several
 * threads pushing while one pops. Values must come out in push order even when the storage grows
 * in between. With several producers that order holds for each producer's own values, not between
 * producers.
 */
#include "foundation/RingBuffer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

TEST(RingBufferTest, GrowsWhenFullAndKeepsPushOrder) {
  RingBuffer<int> ring(4);
  for (int v : {1, 2, 3}) EXPECT_TRUE(ring.Push(v));
  EXPECT_EQ(ring.Capacity(), 4);
  // Three values fit into four slots; the fourth push doubles the capacity to eight.
  EXPECT_TRUE(ring.Push(4));
  EXPECT_EQ(ring.Capacity(), 8);
  int value = -1;
  for (int expected : {1, 2, 3, 4}) {
    ASSERT_TRUE(ring.Pop(value));
    EXPECT_EQ(value, expected);
  }
  EXPECT_FALSE(ring.Pop(value));
  // A failed pop also resets the output to a default value, here from 4 to 0.
  EXPECT_EQ(value, 0);
}

TEST(RingBufferTest, GrowsAfterWrappingAround) {
  RingBuffer<int> ring(4);
  int value = 0;
  for (int v : {1, 2, 3}) ring.Push(v);
  ring.Pop(value);
  ring.Pop(value);
  for (int v : {4, 5, 6}) ring.Push(v);  // wraps, then grows
  for (int expected : {3, 4, 5, 6}) {
    ASSERT_TRUE(ring.Pop(value));
    EXPECT_EQ(value, expected);
  }
}

TEST(RingBufferTest, ClearEmptiesButListsKeepOldEntries) {
  RingBuffer<std::string> ring(4);
  ring.Push("a");
  ring.Push("b");
  std::string value;
  ring.Pop(value);
  EXPECT_TRUE(ring.Clear());
  EXPECT_FALSE(ring.Pop(value));
  EXPECT_EQ(value, "");
  auto list = ring.ToList();
  // The list has one entry per slot, not per queued value. Slots 0 and 1 still hold what was
  // popped or cleared, and slot 2 was never written.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b");
  EXPECT_FALSE(list[2]);
  std::vector<std::string> seen;
  ring.ForEach([&](const std::string& s) { seen.push_back(s); });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  // An empty callback must be accepted without being called.
  ring.ForEach(nullptr);
}

TEST(RingBufferTest, ManyProducersOneConsumerLoseNothing) {
  RingBuffer<int> ring(2);  // small, so that it grows while the consumer pops
  constexpr int kProducers = 4, kEach = 5000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&ring, p] {
      for (int i = 0; i < kEach; ++i) ring.Push(p * kEach + i + 1);
    });
  std::set<int> got;
  std::vector<int> lastOf(kProducers, 0);
  bool ordered = true;
  // The spin limit ends the loop when a value is lost, so the test fails instead of hanging.
  for (long spins = 0; got.size() < kProducers * kEach && spins < 100'000'000; ++spins) {
    int v;
    if (!ring.Pop(v)) continue;
    // Undoes the numbering of the producers: 5000 gives producer 0 and 5001 gives producer 1.
    int p = (v - 1) / kEach;
    if (v <= lastOf[p]) ordered = false;
    lastOf[p] = v;
    got.insert(v);
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(got.size(), static_cast<std::size_t>(kProducers * kEach));
  EXPECT_TRUE(ordered);
}
