#pragma once
// The sign-in popup of a new player's first cycle: coins on slots 1, 3, 5 and 6, a hero rider on
// slots 2, 4 and 7 (the double button always gives coins, twice the slot's amount).
#include <memory>
#include <string>

#include "features/DailySignPopup.h"
#include "views/SignIn/UI_SignInPopup_first.h"

class DailySignFirst : public DailySignPopup<SignIn::UI_SignInPopup_first> {
 public:
  struct Hero {
    const char* name;  // shown, and the rider's card name
    const char* url;   // portrait in the package "Animation"
  };
  // The heroes of slots 2, 4 and 7.
  static constexpr Hero kHeroes[3] = {{"雷霆", "ui://kq7ba2md5ub2hm"},
                                      {"烈焰", "ui://kq7ba2mdptdl40"},
                                      {"星辰", "ui://kq7ba2mdy3vwk4"}};

  static std::shared_ptr<DailySignFirst> Open();

  bool GetReward(int day) override;
  bool GetDoubleReward(int day) override;
  // Shows the new rider and hires it (an owned one is not made again).
  void AddCharacter(const std::string& name, const std::string& url);
  void RefreshView();
  void Show() override { RefreshView(); }

  DailySignFirst();
};
