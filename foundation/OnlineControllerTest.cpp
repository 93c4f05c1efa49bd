/*
 * Finds the popup's loading bar, gives it a range up to 3600 and makes each click on it add to its
 * value.
 */
#include "foundation/OnlineControllerTest.h"

#include <stdexcept>

OnlineControllerTest::OnlineControllerTest() : PopupController("CloudLoading", "CloudLoading") {
  theBar = view && view->m_LoadingBar ? std::dynamic_pointer_cast<fgui::GProgressBar>(view->m_LoadingBar->view)
                                      : nullptr;
  if (!theBar) return;
  theBar->SetMax(3600);
  theBar->onClick.Add([this](fgui::EventContext& context) { InCreaseTime(context); });
}

void OnlineControllerTest::InCreaseTime(fgui::EventContext&) {
  // Starting from 0, 36 clicks bring the bar to its maximum.
  if (theBar) theBar->SetValue(theBar->value() + 100);
}

void OnlineControllerTest::PlayAd(fgui::EventContext&) {
  throw std::logic_error("OnlineControllerTest.PlayAd is not implemented");
}
