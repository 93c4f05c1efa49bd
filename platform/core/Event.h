#pragma once
// A subscriber list. Handlers run in subscription order; a handler may subscribe or
// unsubscribe (itself or others) during a raise: removed handlers are not called again,
// handlers added during a raise run from the next raise on.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <typename... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  SubscriptionId Subscribe(Handler handler) {
    if (!handler) return 0;
    SubscriptionId id = ++lastId_;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }
  SubscriptionId operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  // Unknown or zero ids are ignored.
  void Unsubscribe(SubscriptionId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;
        entries_.erase(it);
        return;
      }
    }
  }
  void operator-=(SubscriptionId id) { Unsubscribe(id); }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }

  // Snapshot first: handlers may change the list while we walk it. A short list is copied on the
  // stack, as most are: many events are raised every frame.
  template <typename... CallArgs>
  void Raise(CallArgs&&... args) const {
    const std::size_t n = entries_.size();
    if (n == 0) return;
    if (n <= kStackSnapshot) {
      std::shared_ptr<Entry> snapshot[kStackSnapshot];
      std::copy(entries_.begin(), entries_.end(), snapshot);
      for (std::size_t i = 0; i < n; ++i)
        if (snapshot[i]->alive) snapshot[i]->handler(args...);
      return;
    }
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->alive) e->handler(args...);
    }
  }
  template <typename... CallArgs>
  void operator()(CallArgs&&... args) const { Raise(std::forward<CallArgs>(args)...); }

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

private:
  static constexpr std::size_t kStackSnapshot = 4;
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId lastId_ = 0;
};

}  // namespace engine
