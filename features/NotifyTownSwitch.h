#pragma once
// The town-map badge: on while some locked town could be paid for now. It reads the map's town
// buttons (`CityBtns`, made the first time the map is shown; no list means off) and, of each
// button, whether it is locked and whether the gold exceeds its investment.
#include <memory>
#include <utility>

#include "features/NotifyHelper.h"
#include "platform/core/Object.h"

namespace notify_town {

// A button list or button held by pointer, optional or value.
template <class T>
const auto* Target(const T& x) {
  if constexpr (requires { static_cast<bool>(x); *x; }) return x ? &*x : nullptr;
  else return &x;
}
template <class B>
bool Locked(const B& b) {
  if constexpr (requires { b.Locked(); }) return b.Locked();
  else return b.locked;
}
template <class B>
bool CouldUnLock(const B& b) {
  if constexpr (requires { b.CouldUnLock(); }) return b.CouldUnLock();
  else return b.CouldUnLock;
}
// In list order, the first locked button that could be unlocked answers true.
template <class Buttons>
bool AnyUnlockable(const Buttons& buttons) {
  const auto* list = Target(buttons);
  if (!list) return false;
  for (const auto& entry : *list) {
    const auto* button = Target(entry);
    if (button && Locked(*button) && CouldUnLock(*button)) return true;
  }
  return false;
}

}  // namespace notify_town

template <class Switcher>
class NotifyTownSwitchOf : public NotifyHelper {
 public:
  NotifyTownSwitchOf(std::shared_ptr<fgui::GObject> redpoint, Switcher* switcher)
      : NotifyHelper(std::move(redpoint)), townSwitcher(switcher) {}

  // A map that is gone or has no buttons yet: off, and the badge keeps polling.
  bool CheckImpl() override {
    Switcher* s = townSwitcher.Get();
    return s && notify_town::AnyUnlockable(s->CityBtns);
  }

  engine::Ref<Switcher> townSwitcher;
};

class TownSwitcher;
using NotifyTownSwitch = NotifyTownSwitchOf<TownSwitcher>;
