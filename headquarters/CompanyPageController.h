#pragma once
// The headquarters tab of the main screen: one card per registered room (build or upgrade, with a
// held press repeating the upgrade), the road and advertising cards, a refresh every MainUIPageRate
// seconds (also while the page is hidden) and the red dot on the tab button.
#include <map>
#include <memory>

#include "features/NotifyHelper.h"
#include "foundation/ui/BoundCards.h"
#include "foundation/ui/IBindable.h"
#include "foundation/ui/TabSwitchLog.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Gestures.h"
#include "views/MainPage/UI_AdvertisingCard.h"
#include "views/MainPage/UI_CompanyRoomCard.h"
#include "views/MainPage/UI_CompanyWindowframe.h"
#include "views/MainPage/UI_RoadRenovationCard.h"

class Company;
class CompanyInside;
class SocialImpact;

class CompanyPageController : public engine::Component, public ViewBindable<MainPage::UI_CompanyWindowframe> {
public:
  static constexpr const char* kUpgradeIcon = "ui://MainPage/升级";
  static constexpr const char* kBuildIcon = "ui://MainPage/建造";
  static constexpr const char* kSocialIcon = "ui://sn18zihkqb9d2w";

  // The red dot of the tab button: on while any card button of the page is usable.
  class CmpyNotify : public NotifyHelper {
  public:
    CmpyNotify(std::shared_ptr<fgui::GObject> redpoint, std::shared_ptr<fgui::GList> roomList,
               std::shared_ptr<MainPage::UI_RoadRenovationCard> roadCard, std::shared_ptr<MainPage::UI_AdvertisingCard> adCard);
    bool CheckImpl() override;

  private:
    std::weak_ptr<fgui::GList> roomList_;
    std::weak_ptr<MainPage::UI_RoadRenovationCard> roadCard_;
    std::weak_ptr<MainPage::UI_AdvertisingCard> adCard_;
  };

  float life = 0.5f;
  float DefaultInternal = 1.0f;
  std::shared_ptr<MainPage::UI_CompanyWindowframe> windowframe;
  std::shared_ptr<fgui::GList> roomList;
  std::shared_ptr<fgui::GList> socialList;
  engine::Ref<Company> company;
  engine::Ref<CompanyInside> companyInside;
  engine::Ref<SocialImpact> socialImpact;
  std::shared_ptr<MainPage::UI_AdvertisingCard> adCard;
  std::shared_ptr<MainPage::UI_RoadRenovationCard> roadCard;
  // One held-press gesture per card button of the room list: the list reuses its items for other
  // rooms, and the gesture reads the room from its button when it acts.
  std::map<std::weak_ptr<fgui::GObject>, std::shared_ptr<fgui::LongPressGesture>, std::owner_less<>> lpgRooms;
  std::unique_ptr<CmpyNotify> notify;
  BoundCards<MainPage::UI_CompanyRoomCard> roomCards_;

  CompanyPageController();
  ~CompanyPageController() override;

  void Bind(std::shared_ptr<MainPage::UI_CompanyWindowframe> frame) override { windowframe = std::move(frame); }
  std::shared_ptr<MainPage::UI_CompanyWindowframe> RealView() const override { return windowframe; }

  // Redraws the room cards in view, and the road and advertising cards.
  void Refresh();
  void RenderRoomCard(int index, const std::shared_ptr<fgui::GObject>& item);
  void DrawSocialCards();
  // The card handlers: the room whose type the button carries is built or upgraded, then the list is
  // redrawn. A type no room has does nothing.
  void RoomBuildHandler(const std::shared_ptr<fgui::GObject>& button);
  void RoomUpgradeHandler(const std::shared_ptr<fgui::GObject>& button);
  void UpgradeRoad();
  void UpgradeAd();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void SetRoomCount();
  engine::SubscriptionId registerId_ = 0;
  bool started_ = false;
  TabSwitchLog tabLog_;
};
