/*
 * Declares a component that takes its view through Bind and keeps shared handles to the view's
 * parts in public fields, next to the methods that open the popups. The engine drives it through
 * the protected Start and Update overrides. The money animation lives in a nested player that the
 * controller owns, with its own company reference and event subscription.
 */
#pragma once
// The top bar of the main screen: the money, the player level with its bar and level-up button, the
// settings popup with the music and vibration switches, and the money-unit description.
#include <memory>
#include <vector>

#include "data/Money.h"
#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "views/Top/UI_TopNav.h"

// Forward declarations are enough here because these types appear only as pointers, references or
// smart-pointer targets; code that reaches into them has to include their full headers.
class Company;
class GlobalData;
namespace engine {
class Node;
}
namespace fgui {
class GButton;
class GTextField;
class Transition;
}  // namespace fgui
namespace SetUp {
class UI_SetUpPopup;
}
namespace UpgradeBenefits {
class UI_PopUpgradePlayerLevel;
}

class TopNavController : public engine::Component, public ViewBindable<Top::UI_TopNav> {
public:
  static constexpr float kPopupCloseDelay = 0.25f;

  // Plays the money-gain animation with the gain shown, whenever the company reports a gain.
  class GoldTransitionPlayer {
  public:
    std::shared_ptr<fgui::Transition> transition;
    std::shared_ptr<Top::UI_TitleCompanyGold> self;
    std::shared_ptr<fgui::GTextField> addgold;

    explicit GoldTransitionPlayer(std::shared_ptr<Top::UI_TitleCompanyGold> titleGold);
    ~GoldTransitionPlayer();
    // The player holds a single subscription id, and a copy would hold the same one, so copying is
    // ruled out.
    GoldTransitionPlayer(const GoldTransitionPlayer&) = delete;
    GoldTransitionPlayer& operator=(const GoldTransitionPlayer&) = delete;
    void GoldChange(Company* sender, const Money& e);

  private:
    engine::Ref<Company> company_;
    engine::SubscriptionId subscription_ = 0;
  };

  // A plain pointer, null until it is set; destroying the controller does not free what it points
  // to.
  GlobalData* globalData = nullptr;
  std::shared_ptr<Top::UI_TopNav> topNav;
  std::shared_ptr<fgui::GTextField> goldValue;
  std::shared_ptr<Top::UI_LevelProgressBar> levelBar;
  std::shared_ptr<fgui::GTextField> levelText;
  std::shared_ptr<fgui::GButton> btnUpgrade;
  std::shared_ptr<Top::UI_BtnSetting> btnSetting;
  std::shared_ptr<fgui::Transition> upgradeTransition;
  std::shared_ptr<Top::UI_Details> detailsBtn;
  std::unique_ptr<GoldTransitionPlayer> goldPlayer;
  std::shared_ptr<SetUp::UI_SetUpPopup> setUpPopup;
  std::shared_ptr<UpgradeBenefits::UI_PopUpgradePlayerLevel> popUpgradePlayerLevel;
  std::vector<engine::Ref<engine::Node>> childObjects;

  TopNavController();
  ~TopNavController() override;

  // Stores the view and nothing else: the handles to its parts stay as they were, and RealView
  // returns null until this has run.
  void Bind(std::shared_ptr<Top::UI_TopNav> frame) override { topNav = std::move(frame); }
  std::shared_ptr<Top::UI_TopNav> RealView() const override { return topNav; }

  void OpenLevelUpPopup();
  void OpenSettingsPopup();
  void OpenUnitDescription();

protected:
  void Start() override;
  void Update() override;

private:
  void ApplySavedSwitches();
  void RefreshLevel(Company& company);
  void KeepOnTopLayer();
  bool levelUpOffered_ = false;
  bool layersCollected_ = false;
};
