/*
 * Shows a bubble for a room; tapping it opens a confirmation to build or upgrade. The constructor
 * picks the tap handler from the room's Enable state, and EvtEnable later switches it through
 * ShowBuilt. Both handlers use OpenPopup for the shared texts, add their own and set a confirm
 * callback that calls RoomPlayerActions. EvtUpgrade leads to CheckVisibility, whose delayed
 * routine on the room hides the upgradeUI node at the level limit.
 */
#include "headquarters/HudRoomTouchPop.h"

#include "data/Calculator.h"
#include "headquarters/CompanyIcon.h"
#include "headquarters/RoomBase.h"
#include "headquarters/RoomPlayerActions.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/ui/UI.h"

namespace {

std::string NameOf(RoomBase* room) { return room && room->GetNode() ? room->GetNode()->Name() : std::string("?"); }

// Runs on the room, so it ends with the room.
engine::Routine HideAtLastLevel(engine::Ref<RoomBase> room) {
  co_yield engine::WaitForSeconds{HudRoomTouchPop::kVisibilityDelay};
  RoomBase* r = room.Get();
  if (!r) co_return;
  // Only Limit hides the node; a room that merely lacks money keeps its bubble, since it can
  // become upgradable later.
  if (r->CouldUpgrade() == Company::UpgradeReason::Limit)
    if (engine::Node* holder = r->upgradeUI.Get()) holder->SetActive(false);
}

}  // namespace

// The room must not be null, as its events are used straight away. The subscriptions capture this,
// so Dispose has to remove them before the bubble goes.
HudRoomTouchPop::HudRoomTouchPop(engine::Node* go, RoomBase* r)
    : Hud<Popup::UI_BuildBubbles>(go, "Popup", "BuildBubbles"), room(r) {
  btnBuild = view->m_BtnBuildBubbles;
  popImg = btnBuild ? btnBuild->m_Build : nullptr;
  enableId_ = r->EvtEnable.Subscribe([this](RoomBase*, bool) { ShowBuilt(); });
  upgradeId_ = r->EvtUpgrade.Subscribe([this](RoomBase*, bool) { CheckVisibility(); });
  if (r->Enable()) {
    ShowBuilt();
  } else if (btnBuild && btnBuild->view) {
    btnBuild->view->onClick.Set([this] { BuildHandler(); });
  }
  CheckVisibility();
  // A press that starts on the bubble may still swipe the camera.
  if (view->view) view->view->displayObject()->IsEnableCameraMove = true;
  go->SetLocalScale({-0.05f, 0.05f, 0.05f});
  go->SetLocalEulerAngles({60.08f, 61.0f, 0.0f});
}

HudRoomTouchPop::~HudRoomTouchPop() { Dispose(); }

void HudRoomTouchPop::Dispose() {
  // Makes repeated calls harmless: after an explicit Dispose, the destructor's call returns here
  // without unsubscribing twice.
  if (disposed_) return;
  disposed_ = true;
  if (RoomBase* r = room.Get()) {
    r->EvtEnable.Unsubscribe(enableId_);
    r->EvtUpgrade.Unsubscribe(upgradeId_);
  }
  // Disposing the root also clears the button's handler, the only holder of this bubble.
  Hud<Popup::UI_BuildBubbles>::Dispose();
}

void HudRoomTouchPop::ShowBuilt() {
  if (popImg) popImg->SetUrl(kUpgradeIcon);
  // Set replaces the build handler, so from now on the same button opens the upgrade popup.
  if (btnBuild && btnBuild->view) btnBuild->view->onClick.Set([this] { UpgradeHandler(); });
}

void HudRoomTouchPop::CheckVisibility() {
  if (RoomBase* r = room.Get(); r && r->GetNode() && r->GetNode()->ActiveInHierarchy())
    r->StartCoroutine(HideAtLastLevel(room));
}

// The popup with the room's title, text, icon and name; null (with the reason logged) while the
// mini-game runs or when the room is gone.
std::shared_ptr<RoomConfirmPopup> HudRoomTouchPop::OpenPopup(const char* title) {
  RoomBase* r = room.Get();
  // Checked before anything opens, so a tap during the mini-game leaves no popup behind.
  if (MergeGameMain3D::isGame) {
    engine::Log::Info("Room bubble tap ignored: the mini-game is running (" + NameOf(r) + ")");
    return nullptr;
  }
  if (!r) return nullptr;
  popup = RoomConfirmPopup::Open();
  if (const auto& body = popup->Body()) {
    if (body->m_TextTitle) body->m_TextTitle->SetText(title);
    if (body->m_TextFire) body->m_TextFire->SetText(r->ContentDesc());
    if (body->m_img) body->m_img->SetUrl(CompanyIcon::URL(r->type));
    if (body->m_Title) body->m_Title->SetText(NameOf(r));
  }
  return popup;
}

void HudRoomTouchPop::UpgradeHandler() {
  auto opened = OpenPopup("升级");
  RoomBase* r = room.Get();
  if (!opened || !r) return;
  const auto& body = opened->Body();
  if (!body) return;
  if (body->m_Level) body->m_Level->SetText(std::to_string(r->Level()) + "/" + std::to_string(r->MaxLimitLevel()));
  const auto& btn = body->m_BtnConstructionAndContracting;
  if (!btn) return;
  if (btn->m_SigMoney) btn->m_SigMoney->SetText(Calculator::GoldToString(r->UpgradeMoney()));
  if (btn->m_Switcher) btn->m_Switcher->SetUrl(kUpgradeIcon);
  // The popup still opens to show level and cost, but returns before SetConfirm, so no upgrade is
  // attached to the disabled button.
  if (r->CouldUpgrade() != Company::UpgradeReason::OK) {
    if (btn->m_button) btn->m_button->SetSelectedPage("disabled");
    if (btn->view) btn->view->SetTouchable(false);
    return;
  }
  // Held as a Ref because the room may go while the popup is open. The result of Upgrade is handed
  // back to the popup, unlike the build case, which returns true regardless.
  engine::Ref<RoomBase> target = r;
  opened->SetConfirm([target] { return RoomPlayerActions::Upgrade(target.Get()); });
}

void HudRoomTouchPop::BuildHandler() {
  auto opened = OpenPopup("建造");
  if (!opened) return;
  if (const auto& body = opened->Body()) {
    if (body->m_Level) body->m_Level->SetText("");
    // Scaling to zero hides the arrow, and the level text beside it is emptied, as an unbuilt room
    // has no level step to show.
    if (body->m_arrow) body->m_arrow->SetScale(0, 0);
    if (const auto& btn = body->m_BtnConstructionAndContracting; btn && btn->m_SigMoney) btn->m_SigMoney->SetText("建造");
  }
  engine::Ref<RoomBase> target = room;
  // The build is free: the popup closes whatever the room answered.
  opened->SetConfirm([target] {
    RoomPlayerActions::Build(target.Get());
    return true;
  });
}
