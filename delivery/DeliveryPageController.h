#pragma once
// The riders tab of the main screen: one card per owned rider with upgrade (click or long press) and
// fire, the rider count against the cap and the hire button. The main screen adds it and sets
// `windowframe` right after; the page then drives itself and keeps refreshing while other pages show.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/DataTablesHelper.h"
#include "data/Money.h"
#include "data/SaveData.h"
#include "delivery/RecruitmentPageController.h"
#include "features/NotifyHelper.h"
#include "foundation/ui/BoundCards.h"
#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Gestures.h"
#include "views/MainPage/UI_BtnHR.h"
#include "views/MainPage/UI_DelvieryManCardPanel.h"
#include "views/MainPage/UI_DelvieryWindowframe.h"
#include "views/Popup/UI_DelvieryManFirePopupPanel.h"

class DeliveryRider;
class DeliverymanMgr;

class DeliveryPageController : public engine::Component, public ViewBindable<MainPage::UI_DelvieryWindowframe> {
public:
  // The riders tab's badge: on while a hire is possible and affordable, or while a rider can be
  // upgraded. Ends with its dot or with the page that owns it.
  class HRManagementNotify : public NotifyHelper {
  public:
    HRManagementNotify(std::shared_ptr<fgui::GObject> redpoint, std::shared_ptr<MainPage::UI_BtnHR> btnHR);
    bool CheckImpl() override;

    std::weak_ptr<MainPage::UI_BtnHR> btnHR;
  };

  // Why a press of the hire button does nothing; None when it hires.
  enum class HireBlock { None, Cap, NoPrice, Gold, NoCard, NoTown };

  float life = 0.5f;
  float DefaultInternal = 1.0f;
  std::shared_ptr<MainPage::UI_DelvieryWindowframe> windowframe;
  std::shared_ptr<fgui::GTextField> deliveryManNunSum;
  std::shared_ptr<fgui::GList> contentVirtualList;
  ::DataTablesHelper* dataInst = nullptr;
  std::shared_ptr<RecruitmentPageController> recruitmentPageController;
  std::shared_ptr<Popup::UI_DelvieryManFirePopupPanel> popupFireWarnning;
  // One repeat-upgrade gesture per list item: a reused item keeps the one it was given.
  std::map<std::weak_ptr<fgui::GObject>, std::weak_ptr<fgui::LongPressGesture>, std::owner_less<>> lpgs;
  std::unique_ptr<HRManagementNotify> notify;
  BoundCards<MainPage::UI_DelvieryManCardPanel> cards_;

  // Hero rider name to portrait URL, one entry per hero card of the tables.
  static const std::map<std::string, std::string>& HeroProfile();
  // The hero's portrait URL; empty for a name without an entry.
  static std::string HeroProfileOf(const std::string& name);

  void Bind(std::shared_ptr<MainPage::UI_DelvieryWindowframe> frame) override { windowframe = std::move(frame); }
  std::shared_ptr<MainPage::UI_DelvieryWindowframe> RealView() const override { return windowframe; }

  // List size, count and cap, hire price and hire button state; the visible cards redrawn.
  void LoopImpl();
  void ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item);
  void itemBtnUpgradeOnClickHandler(fgui::EventContext& context);
  void itemBtnFireOnClickHandler(fgui::EventContext& context);
  void confirmFireDeliveryHandler(fgui::EventContext& context);
  void popupFireWarnningHandler();
  void BtnHRHandler();

  // The price of the next hire: the RecruitmentAmount row of the owned count; nothing when the row
  // is missing or its price is not above 0 ("Max").
  std::optional<Money> NextHirePrice() const;
  // What a press of the hire button would meet now.
  HireBlock CheckHire() const;

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void ShowCapWarning();
  void CloseFirePopup();
  engine::Ref<DeliverymanMgr> mgr_;
  engine::SubscriptionId instantiated_ = 0, dismissed_ = 0;
  // The gesture whose refusal was logged: a held button without gold says why once per press.
  std::weak_ptr<fgui::GestureBase> refusedGesture_;
};
