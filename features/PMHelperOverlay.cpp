/*
 * Links the level's panel to the window's overlay through two callbacks, one telling whether to
 * show it and one drawing it. Both first find the panel through the same cached reference. Drawing
 * wraps the window's GUI in an adapter that lives for that one call.
 */
#include "features/PMHelperOverlay.h"

#include <memory>

#include "features/PMHelper.h"
#include "platform/core/Engine.h"

namespace {

class WindowGui final : public PMHelperGui {
public:
  explicit WindowGui(engine::ImmediateGui& gui) : gui_(gui) {}
  void TextField(const engine::Rect& rect, std::string& text) override { gui_.TextField(rect, text); }
  bool Button(const engine::Rect& rect, const std::string& caption) override { return gui_.Button(rect, caption); }

private:
  engine::ImmediateGui& gui_;
};

// The level's panel, looked up again only after it is gone (levels load and unload it).
PMHelper* Panel(engine::Ref<PMHelper>& known) {
  if (PMHelper* p = known.Get()) return p;
  engine::Engine* engine = engine::Engine::Current();
  PMHelper* found = engine ? engine->FindObjectOfType<PMHelper>() : nullptr;
  known = engine::Ref<PMHelper>(found);
  return found;
}

}  // namespace

engine::GuiOverlay PMHelperOverlay() {
  // Shared by both callbacks and their copies, so a panel found by one is not searched for again
  // by the other.
  auto known = std::make_shared<engine::Ref<PMHelper>>();
  engine::GuiOverlay overlay;
  overlay.shown = [known] {
    PMHelper* p = Panel(*known);
    return p && p->bShow;
  };
  overlay.draw = [known](engine::ImmediateGui& gui) {
    if (PMHelper* p = Panel(*known)) {
      WindowGui adapter(gui);
      p->OnGUI(adapter);
    }
  };
  return overlay;
}
