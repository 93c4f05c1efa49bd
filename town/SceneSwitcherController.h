#pragma once
// The main screen's switch between the town and the headquarters interior: each button shows the
// other place's cameras behind the cloud transition and hides the top bar meanwhile.
#include <memory>

#include "foundation/ui/ViewController.h"
#include "views/MainPage/UI_Switch.h"
#include "views/Top/UI_TopNav.h"

enum class ScenePlace;

class SceneSwitcherController : public ViewController<MainPage::UI_Switch> {
public:
  std::shared_ptr<Top::UI_TopNav> top;

  SceneSwitcherController(std::shared_ptr<MainPage::UI_Switch> view, std::shared_ptr<Top::UI_TopNav> topNav);

  void BtnTownHandler();
  void BtnCompanyInsideHandler();
  static void TranstoTown();

private:
  static void SwitchTo(const std::shared_ptr<Top::UI_TopNav>& topNav, ScenePlace place);
};
