#pragma once
// The town building page (main-screen page 3): the card that builds the next branch, the card that
// signs the next restaurant, and one upgrade card per built branch in a virtual list. The cards are
// refreshed every MainUIPageRate seconds, open or not; the tab button's badge lights while any card
// button can be used. What is built, signed or upgraded here is queued for the town camera, which
// goes there when the page closes.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "features/NotifyHelper.h"
#include "foundation/ui/BoundCards.h"
#include "foundation/ui/IBindable.h"
#include "foundation/ui/TabSwitchLog.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "views/MainPage/UI_BuildRestCard.h"
#include "views/MainPage/UI_RestUpgradeCard.h"
#include "views/MainPage/UI_SignedCard.h"
#include "views/MainPage/UI_TownWindowframe.h"

class CityManger;
class Company;
class Rest;
namespace fgui {
class GList;
class GObject;
class LongPressGesture;
}  // namespace fgui

class CityManegePageController : public engine::Component, public ViewBindable<MainPage::UI_TownWindowframe> {
 public:
  // The tab button's dot: lit while a card button shown by the last refresh is usable.
  class CityNotify : public NotifyHelper {
   public:
    CityNotify(std::shared_ptr<fgui::GObject> redpoint, std::shared_ptr<fgui::GList> upgradeList,
               std::shared_ptr<MainPage::UI_BuildRestCard> buildRestCard,
               std::shared_ptr<MainPage::UI_SignedCard> signMerchantCard);
    bool CheckImpl() override;

    std::weak_ptr<fgui::GList> upgradeList;
    std::weak_ptr<MainPage::UI_BuildRestCard> buildRestCard;
    std::weak_ptr<MainPage::UI_SignedCard> signMerchantCard;
  };

  using GesturePair =
      std::pair<std::shared_ptr<fgui::LongPressGesture>, std::shared_ptr<fgui::LongPressGesture>>;

  static constexpr const char* kBuildIcon = "ui://sn18zihkqqq949";
  static constexpr const char* kUpgradeIcon = "ui://sn18zihkqb9d2w";
  static constexpr float kShrunkScale = 0.01f;

  float life = 0.5f;
  float DefaultInternal = 1.0f;
  // Set by the main screen right after it adds the page.
  std::shared_ptr<MainPage::UI_TownWindowframe> windowframe;
  std::shared_ptr<fgui::GList> buildSignList;
  std::shared_ptr<fgui::GList> upgradeList;
  BoundCards<MainPage::UI_RestUpgradeCard> upgradeCards_;
  std::shared_ptr<MainPage::UI_BuildRestCard> buildRestCard;
  std::shared_ptr<MainPage::UI_SignedCard> signMerchantCard;
  engine::Ref<Company> _company;
  engine::Ref<CityManger> cityMgr;
  // The upgrade list's items that carry their two long presses (shop, branch). The list reuses its
  // items for other branches, so the gestures belong to the item, never to a branch: one pair each.
  std::map<std::weak_ptr<fgui::GObject>, GesturePair, std::owner_less<std::weak_ptr<fgui::GObject>>> lpgRests;
  bool SignedCardKey = false;
  std::unique_ptr<CityNotify> notify;

  CityManegePageController();
  ~CityManegePageController() override;

  void Bind(std::shared_ptr<MainPage::UI_TownWindowframe> frame) override { windowframe = std::move(frame); }
  std::shared_ptr<MainPage::UI_TownWindowframe> RealView() const override { return windowframe; }

  void RenderBuildCard();
  void RenderSignCard();
  void RenderUpgradeCard(int index, const std::shared_ptr<fgui::GObject>& item);

  // Card buttons, by tap or long press.
  void OnBuildHandler();
  void OnSignHandler();
  // `card` is the upgrade card's root (the list item); its branch is looked up by the shown name.
  void OnUpgradeRestHandler(const std::shared_ptr<fgui::GObject>& card);
  void OnUpgradeMerchantHandler(const std::shared_ptr<fgui::GObject>& card);
  // From the headquarters view back to the town before a build or a signing.
  void CheckScene();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Rest* CardRest(const std::shared_ptr<fgui::GObject>& card) const;
  void FireClose();
  std::shared_ptr<fgui::LongPressGesture> MakeLongPress(const std::shared_ptr<fgui::GObject>& host,
                                                        std::function<void()> action);
  bool ready_ = false;
  engine::SubscriptionId addRestId_ = 0;
  TabSwitchLog tabLog_;
};
