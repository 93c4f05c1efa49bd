#pragma once
// A popup's confirm and close buttons start its close: a page change, a short delay, then the popup is
// disposed. A second press during that delay must not run the action again (a second payout, a second
// dismissal), so every popup action goes through this guard, keyed by the popup's root component.
#include <functional>
#include <memory>

namespace fgui {
class GComponent;
}

class PopupGuard {
 public:
  // True the first time for this popup root; false for every later call while the root lives and is
  // not disposed. A null root is never guarded (true).
  static bool Enter(const std::shared_ptr<fgui::GComponent>& popupRoot);
  // True once Enter has let an action of this popup through.
  static bool IsClosing(const std::shared_ptr<fgui::GComponent>& popupRoot);
  // A click handler that runs `action` only when Enter lets it through.
  static std::function<void()> Once(const std::shared_ptr<fgui::GComponent>& popupRoot, std::function<void()> action);
};
