#pragma once
// The sign-in popup of every cycle after the first: coins on all seven slots, doubled by an advert.
#include <memory>

#include "features/DailySignPopup.h"
#include "views/SignIn/UI_SignInPopup.h"

class DailySignNormal : public DailySignPopup<SignIn::UI_SignInPopup> {
 public:
  // Builds and shows the popup with its buttons wired.
  static std::shared_ptr<DailySignNormal> Open();

  bool GetReward(int day) override;
  bool GetDoubleReward(int day) override;
  void Refresh();
  void Show() override { Refresh(); }

  DailySignNormal();
};
