/*
 * Keeps one list, shared by all popups, of the roots whose close has begun. A handler made by Once
 * calls Enter, which asks IsClosing and then records the root; an entry leaves only by pruning.
 */
#include "foundation/ui/PopupGuard.h"

#include <algorithm>
#include <vector>

#include "platform/ui/UI.h"

namespace {

// Popups being closed; a root that is gone or disposed drops out at the next look.
std::vector<std::weak_ptr<fgui::GComponent>>& Closing() {
  static std::vector<std::weak_ptr<fgui::GComponent>> roots;
  return roots;
}

void Prune() {
  auto& roots = Closing();
  roots.erase(std::remove_if(roots.begin(), roots.end(),
                             [](const std::weak_ptr<fgui::GComponent>& w) {
                               auto r = w.lock();
                               return !r || r->IsDisposed();
                             }),
              roots.end());
}

}  // namespace

bool PopupGuard::IsClosing(const std::shared_ptr<fgui::GComponent>& popupRoot) {
  if (!popupRoot) return false;
  Prune();
  for (const auto& w : Closing())
    if (w.lock() == popupRoot) return true;
  return false;
}

bool PopupGuard::Enter(const std::shared_ptr<fgui::GComponent>& popupRoot) {
  if (!popupRoot) return true;
  // IsClosing prunes disposed roots and so reports them as not closing, which is why disposal is
  // checked separately below.
  if (IsClosing(popupRoot)) return false;
  // A disposed popup runs nothing more either.
  if (popupRoot->IsDisposed()) return false;
  // Recorded before the caller runs its action, so a press raised from inside that action is
  // already refused.
  Closing().push_back(popupRoot);
  return true;
}

std::function<void()> PopupGuard::Once(const std::shared_ptr<fgui::GComponent>& popupRoot,
                                       std::function<void()> action) {
  // Held weakly, so a handler stored within the popup does not keep its root alive.
  std::weak_ptr<fgui::GComponent> weak = popupRoot;
  return [weak, action = std::move(action)] {
    auto root = weak.lock();
    if (!root || !Enter(root)) return;
    if (action) action();
  };
}
