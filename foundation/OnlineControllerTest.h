#pragma once
// Developer popup for the online-time bar: a click on the loading bar adds 100 to it.
// Nothing in the game opens it.
#include "foundation/ui/PopupController.h"
#include "views/CloudLoading/UI_CloudLoading.h"

class OnlineControllerTest : public PopupController<CloudLoading::UI_CloudLoading> {
public:
  std::shared_ptr<fgui::GProgressBar> theBar;

  OnlineControllerTest();
  void InCreaseTime(fgui::EventContext& context);
  [[noreturn]] void PlayAd(fgui::EventContext& context);
};
