/*
 * Wires the two buttons of the switch view to camera changes. A press hides the top bar, asks
 * SceneHelper for the other place's cameras and shows the bar again from the callback when that
 * reports success. The two handlers take the same path without a click, while TranstoTown changes
 * the cameras and leaves the bar alone.
 */
#include "town/SceneSwitcherController.h"

#include "foundation/SceneHelper.h"
#include "foundation/ScenePlace.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

namespace {
void SetShown(const std::shared_ptr<Top::UI_TopNav>& top, bool shown) {
  if (top && top->view) top->view->SetVisible(shown);
}
}  // namespace

SceneSwitcherController::SceneSwitcherController(std::shared_ptr<MainPage::UI_Switch> v,
                                                 std::shared_ptr<Top::UI_TopNav> topNav)
    : ViewController<MainPage::UI_Switch>(std::move(v)), top(std::move(topNav)) {
  if (!view || !view->view) return;
  // Behind its siblings.
  if (auto parent = view->view->parent()) parent->SetChildIndex(view->view, 0);
  // The handlers hold only the top bar, so they stay safe if the controller goes first.
  std::weak_ptr<Top::UI_TopNav> weakTop = top;
  if (view->m_BtnTown && view->m_BtnTown->view)
    view->m_BtnTown->view->onClick.Set([weakTop] {
      engine::Log::Info("切换到城镇");
      SwitchTo(weakTop.lock(), ScenePlace::SP_City);
    });
  if (view->m_BtnCompany && view->m_BtnCompany->view)
    view->m_BtnCompany->view->onClick.Set([weakTop] {
      engine::Log::Info("切换到公司内部");
      SwitchTo(weakTop.lock(), ScenePlace::SP_Comany);
    });
}

void SceneSwitcherController::SwitchTo(const std::shared_ptr<Top::UI_TopNav>& topNav, ScenePlace place) {
  SetShown(topNav, false);
  // The callback holds the bar weakly, so a pending switch does not keep it alive. If the bar is
  // gone by then, lock gives null and SetShown does nothing.
  std::weak_ptr<Top::UI_TopNav> weakTop = topNav;
  SceneHelper::Instance()->ShowCamera(place, [weakTop](bool ok) {
    if (ok) SetShown(weakTop.lock(), true);
  }, true);
}

void SceneSwitcherController::BtnTownHandler() { SwitchTo(top, ScenePlace::SP_City); }
void SceneSwitcherController::BtnCompanyInsideHandler() { SwitchTo(top, ScenePlace::SP_Comany); }

void SceneSwitcherController::TranstoTown() {
  SceneHelper::Instance()->ShowCamera(ScenePlace::SP_City, [](bool) {}, true);
}
