#pragma once
// The town map: five town buttons, each with an information panel. The town being played is marked
// current, an open town is travelled to with one tap, a locked one is bought with gold, strictly in
// the unlock order. Built the first time the map is shown in a level.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/TableRows.h"
#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "town/TownConfig.h"
#include "views/Town/UI_Overview.h"
#include "views/Town/UI_Town.h"
#include "views/Town/UI_TownIndex.h"

namespace fgui {
class Controller;
class GButton;
class GComponent;
}  // namespace fgui

class TownSwitcher : public engine::Component, public ViewBindable<Town::UI_TownIndex> {
 public:
  // Pages of a town button's controller "c1" and of its panel's controller.
  enum class CityStatue { Current = 0, Normal = 1, Locked = 2 };
  enum class CityOverviewLock { Locked = 0, Unlock = 1 };
  static constexpr float kTipSeconds = 3.0f;

  class BtnTownIndex {
   public:
    // `row` is the town's RegionPlan row, none when the table is short of it.
    BtnTownIndex(TownSwitcher* owner, TownConfig::TownLocation town, std::optional<RegionPlanRow> row,
                 int level, std::shared_ptr<fgui::Controller> tips);

    std::shared_ptr<fgui::GButton> btn;
    std::shared_ptr<Town::UI_Overview> overview;
    std::shared_ptr<fgui::Controller> c1;
    TownConfig::TownLocation Town;
    std::optional<RegionPlanRow> row;
    int level = 0;
    std::weak_ptr<fgui::Controller> tips;
    bool locked = false;

    bool Locked() const { return locked; }
    const std::string& TownName() const;
    // The town's investment is strictly below the gold; never without a row.
    bool CouldUnLock() const;

    void SetView(const std::shared_ptr<fgui::GComponent>& view);
    void SetOverviewContent(const std::string& scale, const std::string& advice, const std::string& money);
    void Current();
    void UnLock();
    void Lock();

   private:
    void SetTap(std::function<void(BtnTownIndex&)> tap);
    void TryUnlock(const Money& price);
    engine::Ref<TownSwitcher> owner_;
    std::weak_ptr<BtnTownIndex> self_;
    friend class TownSwitcher;
  };

  std::shared_ptr<Town::UI_Town> town;
  std::shared_ptr<Town::UI_TownIndex> realView;
  std::shared_ptr<fgui::Controller> controller;
  // Made the first time the map is shown; empty before.
  std::vector<std::shared_ptr<BtnTownIndex>> CityBtns;

  void Bind(std::shared_ptr<Town::UI_TownIndex> frame) override { realView = std::move(frame); }
  std::shared_ptr<Town::UI_TownIndex> RealView() const override { return realView; }

  // Shows the tip that towns open in order for kTipSeconds; the wait ends with the map.
  void ShowOrderTip();

  // Puts a TownSwitcher on every town map the UI package manager makes.
  static void AttachToUiPackageManager();

 protected:
  void Start() override;
};
