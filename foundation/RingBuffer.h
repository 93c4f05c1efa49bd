#pragma once
// A growing ring queue for many producers and one consumer. Producers are serialised by a spin
// lock; the consumer pops without it. Growth swaps the slot array, so it and a pop exclude each
// other through a second lock that only growth, pop and the whole-ring readers take.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

template <typename T>
class RingBuffer {
public:
  static constexpr int BufferSize = 128;

  RingBuffer() : RingBuffer(BufferSize) {}
  explicit RingBuffer(int bufferSize) : buffer(bufferSize > 1 ? bufferSize : 2) {}

  bool Push(T value) {
    SpinGuard guard(pushLock);
    int length = static_cast<int>(buffer.size());
    int push = pushIndex.load(std::memory_order_acquire);
    int next = (push + 1) % length;
    if ((popIndex.load(std::memory_order_acquire) + 1) % length == next) {
      Grow();
      length = static_cast<int>(buffer.size());
      push = pushIndex.load(std::memory_order_relaxed);
      next = (push + 1) % length;
    }
    buffer[push] = std::move(value);
    pushIndex.store(next, std::memory_order_seq_cst);
    return true;
  }

  bool Pop(T& value) {
    std::lock_guard guard(arrayLock);
    int length = static_cast<int>(buffer.size());
    int pop = popIndex.load(std::memory_order_seq_cst);
    int slot = (pop + 1) % length;
    if (slot == pushIndex.load(std::memory_order_seq_cst)) {
      value = T{};
      return false;
    }
    T read = buffer[slot] ? *buffer[slot] : T{};
    if (!popIndex.compare_exchange_strong(pop, slot, std::memory_order_seq_cst)) {
      value = T{};
      return false;
    }
    value = std::move(read);
    return true;
  }

  bool Clear() {
    SpinGuard guard(pushLock);
    std::lock_guard array(arrayLock);
    popIndex.store(-1);
    pushIndex.store(0);
    return true;
  }

  // Every slot in array order, empty ones and already popped ones included.
  std::vector<std::optional<T>> ToList() const {
    SpinGuard guard(pushLock);
    std::lock_guard array(arrayLock);
    return buffer;
  }

  void ForEach(const std::function<void(const T&)>& action) const {
    if (!action) return;
    for (const auto& entry : ToList()) {
      if (entry) action(*entry);
    }
  }

  int Capacity() const {
    SpinGuard guard(pushLock);
    return static_cast<int>(buffer.size());
  }

private:
  class SpinGuard {
  public:
    explicit SpinGuard(std::atomic_flag& flag) : flag_(flag) {
      while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~SpinGuard() { flag_.clear(std::memory_order_release); }

  private:
    std::atomic_flag& flag_;
  };

  // Under pushLock. Values keep their order; the oldest lands in slot 0.
  void Grow() {
    std::lock_guard array(arrayLock);
    int length = static_cast<int>(buffer.size());
    std::vector<std::optional<T>> grown(static_cast<std::size_t>(length) * 2);
    int count = 0;
    for (int slot = (popIndex.load() + 1) % length; slot != pushIndex.load(); slot = (slot + 1) % length)
      grown[count++] = std::move(buffer[slot]);
    buffer = std::move(grown);
    popIndex.store(-1);
    pushIndex.store(count);
  }

  std::vector<std::optional<T>> buffer;
  mutable std::atomic_flag pushLock = ATOMIC_FLAG_INIT;
  mutable std::mutex arrayLock;
  std::atomic<int> pushIndex{0};
  std::atomic<int> popIndex{-1};
};
