/*
 * Runs one polling task per badge, started by the constructor and tied to alive_, and passes each
 * CheckImpl answer to Notify.
 */
#include "features/NotifyHelper.h"

#include <stdexcept>

#include "platform/core/Engine.h"

NotifyHelper::NotifyHelper(std::shared_ptr<fgui::GObject> redpoint) : red_(redpoint) {
  if (auto* e = engine::Engine::Current()) {
    running_ = true;
    e->StartTask(Check(), std::weak_ptr<const void>(alive_));
  }
}

void NotifyHelper::Notify(bool flag) {
  if (auto r = red_.lock()) r->SetVisible(flag);
}

bool NotifyHelper::CheckImpl() { throw std::logic_error("NotifyHelper::CheckImpl is not implemented"); }

engine::Task NotifyHelper::Check() {
  for (;;) {
    // Waiting before the first check keeps CheckImpl from being called while a derived constructor
    // is still running.
    co_await engine::Delay{kInterval};
    auto red = red_.lock();
    if (!red || red->IsDisposed()) break;
    try {
      Notify(CheckImpl());
    } catch (...) {
      // A failing check ends the badge quietly; the dot keeps its last look.
      break;
    }
  }
  running_ = false;
}
