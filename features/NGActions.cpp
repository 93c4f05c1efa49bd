/*
 * Carries out scripted tutorial steps on the running town. An action works in OnStart or OnUpdate,
 * and the status from OnUpdate says whether it is done, still waiting or failed. Results go into
 * public references or the Owner for later actions. The click effect and the dialogue share the
 * host's tapped flag: OnStart clears it, a button handler sets it, and OnUpdate waits for it.
 * Where something needed is absent, OnStart usually logs a warning and returns.
 */
#include "features/NGActions.h"

#include <limits>

#include "delivery/CardPoolBig.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "features/NewUserGuideEx.h"
#include "features/PMActionKinds.h"
#include "features/SimpleSequence.h"
#include "features/TextType.h"
#include "features/VideoController.h"
#include "headquarters/Company.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "town/EasyCamera.h"
#include "town/Merchant.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/Reward.h"
#include "town/SceneQuery.h"

namespace {

void Say(const std::string& line) { engine::Log::Info("[引导] " + line); }

// The sequence's host, else the one in the scene.
NewUserGuideEx* HostOf(const SimpleAction& a) {
  if (a.Owner && a.Owner->ngInstance) return a.Owner->ngInstance.Get();
  return NewUserGuideEx::InScene();
}

engine::Node* Lookup(NewUserGuideEx* host, const std::string& path) { return host ? host->FindGameObjectTrans(path) : nullptr; }

// The first branch has index 1 here, not 0; the result is null when there is no scene query, so
// each caller tests it.
Rest* FirstRest() {
  SceneQuery* q = SceneQuery::Instance();
  return q ? q->QueryRestByIndex(1) : nullptr;
}

engine::Engine* Eng() { return engine::Engine::Current(); }

}  // namespace

void NG_3DGameSetParams::OnStart() {
  // The mini-game takes no guide parameters yet; the line says what was asked.
  if (!MergeGameMain3D::Instance()) return engine::Log::Warning("[引导] 没有小游戏，订单数" + std::to_string(OrderCount) + "未设置");
  engine::Log::Warning("[引导] 小游戏不接受引导参数，订单数" + std::to_string(OrderCount) + "未设置");
}

std::shared_ptr<NG_AddMoney> NG_AddMoney::CreateAction(std::int64_t money) {
  auto a = std::make_shared<NG_AddMoney>();
  a->money = money;
  return a;
}

void NG_AddMoney::OnStart() {
  Company* hq = Company::Instance();
  if (!hq) return engine::Log::Warning("[引导] 没有公司，加钱" + std::to_string(money) + "未完成");
  // SetGold takes the new total, not the increase, so the current gold is read first: 200 held and
  // 50 given sets 250.
  hq->SetGold(hq->Gold() + Money(static_cast<long>(money)));
  Say("加钱" + std::to_string(money));
}

void NG_AddOrderToMerchant::OnStart() {
  ::Merchant* shop = Merchant ? Merchant->GetComponent<::Merchant>() : nullptr;
  if (!shop) return engine::Log::Warning("[引导] 没有商店，订单未添加");
  // The old orders go first, so that the shop ends with just the requested ones; an OrderCount of
  // 3 makes three separate calls of one order each, and 0 adds none.
  shop->ClearOrder();
  for (int k = 0; k < OrderCount; ++k) shop->AddOrder(Quality, 1);
  // The force flag goes up after the orders are in, and on the first branch whichever restaurant
  // was given.
  if (Rest* rest = FirstRest()) rest->bIsForceTrigger = true;
  Say(Merchant->Name() + "添加订单" + std::to_string(OrderCount) + "个");
}

// Hires in one pass and records each success in names, which is what OnUpdate looks at. A card
// without a name or a rider that could not be created is skipped, so fewer than Count may be
// hired.
void NG_CallDeliveryMan::OnStart() {
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr || !mgr->CardPool) return engine::Log::Warning("[引导] 没有卡池，外卖员未招聘");
  for (const CardPoolBig::Card& card : mgr->CardPool->SpecQualityCard(Quality, Count)) {
    if (!card.first.Name) continue;
    DeliveryRider* rider = mgr->CreateNewDeliveryman(*card.first.Name);
    if (!rider) continue;
    names.push_back(*card.first.Name);
    // Overwritten at each hire, so later actions of the sequence see the last rider hired.
    if (Owner) Owner->ReturnSharedMan = rider->GetNode();
  }
  Say("招聘外卖员" + std::to_string(names.size()) + "个");
}

void NG_CameraFollowCancel::OnStart() {
  engine::Camera* cam = engine::Camera::Main();
  EasyCamera* rig = cam ? cam->GetNode()->GetComponentInParent<EasyCamera>() : nullptr;
  if (rig) rig->followTarget = nullptr;
}

TaskStatus NG_FindGameObject::OnUpdate() {
  engine::Node* found = Lookup(NewUserGuideEx::InScene(), ObjectPathInRoot);
  if (!found) return TaskStatus::Failure;
  ReturnTransform = ReturnGameObject = found;
  return TaskStatus::Success;
}

TaskStatus NG_FreezeDeliveryman::OnUpdate() {
  if (!man) return TaskStatus::Failure;
  if (auto* agent = man->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(freeze);
  return TaskStatus::Success;
}

void NG_IsObejctActive::OnStart() { host_ = HostOf(*this); }

TaskStatus NG_IsObejctActive::OnUpdate() {
  // Without an engine the object counts as absent, which ends a wait for its disappearance:
  // present is false and equals a WatchFlag of false.
  const bool present = Eng() && Eng()->Find(PathName);
  return present == WatchFlag ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus NG_MerchantController::OnUpdate() {
  ::Merchant* shop = InMerchant ? InMerchant->GetComponent<::Merchant>() : nullptr;
  if (!shop) return TaskStatus::Running;
  if (Active) shop->StartWork();
  else shop->StopWork();
  return TaskStatus::Success;
}

void NG_ResidentBadOrder::OnStart() {
  engine::Node* at = Lookup(HostOf(*this), ResidentPath);
  Resident* resident = at ? at->GetComponent<Resident>() : nullptr;
  if (!resident) return engine::Log::Warning("[引导] 没有居民楼 " + ResidentPath);
  // The rating runs as a coroutine on the building, so this step ends at once and does not wait
  // out LifeDuration.
  resident->StartCoroutine(resident->ShowStar(2, LifeDuration));
}

void NG_SetCamera::OnStart() {
  NewUserGuideEx* host = HostOf(*this);
  if (!host) return engine::Log::Warning("[引导] 没有引导，相机未设置");
  // A height of 0 or less means none was given, and then the angle is replaced too: height 0 with
  // angle 40 ends as the host's CameraH and CameraRotX. Give a positive height to keep an angle of
  // your own.
  if (cameraHeight <= 0) {
    cameraHeight = host->CameraH;
    cameraAngle = host->CameraRotX;
  }
  EasyCamera* cam = host->_Camera.Get();
  if (!cam) return engine::Log::Warning("[引导] 没有城镇相机");
  cam->SetDistance(cameraHeight, true);
  cam->SetAngle(cameraAngle, true);
  if (engine::Node* centre = Lookup(host, CenterObjectPathName)) cam->SetCenterPos(centre->Position(), true);
}

void NG_SetCameraFollow::OnStart() {
  SetCameraFollowAction follow;
  follow.quality = static_cast<int>(quality);
  follow.nID = nID;
  follow.Do();
}

void NG_SetMergeLimit::OnStart() {
  Rest* rest = FirstRest();
  if (!rest) return engine::Log::Warning("[引导] 没有网点，商店上限未设置");
  rest->mergeUpperLimit = mergeLimit;
  Say("第一个网点商店上限" + std::to_string(mergeLimit));
}

void NG_SetObjectActive::OnStart() {
  object_ = Lookup(HostOf(*this), PathName);
  if (object_) object_->SetActive(bActive);
}

TaskStatus NG_SetObjectActive::OnUpdate() {
  if (!object_) object_ = Lookup(HostOf(*this), PathName);
  if (!object_) return TaskStatus::Running;
  return object_->ActiveSelf() == bActive ? TaskStatus::Success : TaskStatus::Running;
}

void NG_SetRecruitmentGoldMen::OnStart() { ReturnGameObject = Lookup(NewUserGuideEx::InScene(), RecruitmentPath); }

void NG_SetRectPosY::OnStart() {
  engine::Node* at = Lookup(HostOf(*this), PathName);
  if (!at) return engine::Log::Warning("[引导] 找不到 " + PathName);
  auto* rect = at->GetComponent<engine::CanvasRect>();
  if (!rect) rect = at->AddComponent<engine::CanvasRect>();
  rect->SetAnchoredPosition({0, posY});
}

void NG_SetRewardParams::OnStart() {
  Reward* coin = InReward ? InReward->GetComponent<Reward>() : nullptr;
  if (!coin) return engine::Log::Warning("[引导] 没有小费金币");
  coin->SetLife(std::numeric_limits<float>::max());
  auto* button = InReward->GetComponent<engine::CanvasButton>();
  if (!button) button = InReward->AddComponent<engine::CanvasButton>();
  // The handler holds a reference it tests at the tap, since the coin may be gone by then while
  // the button remains.
  engine::Ref<Reward> weak = coin;
  button->onClick.Subscribe([weak] {
    if (weak) weak->Pickup(true);
  });
  // Taken off the first branch's pickup list so that the branch does not collect the coin before
  // the player does.
  if (Rest* rest = FirstRest()) rest->RemoveFromPickupLst(coin);
}

TaskStatus NG_SetRewardParams::OnUpdate() {
  return InReward && InReward->GetComponent<engine::CanvasButton>() ? TaskStatus::Success : TaskStatus::Failure;
}

void NG_ShowClickEffect::OnStart() {
  host_ = HostOf(*this);
  NewUserGuideEx* host = host_.Get();
  if (!host) return engine::Log::Warning("[引导] 没有引导，点击特效未显示");
  // The flag is shared with the dialogue step; a tap left over from an earlier step would end this
  // one at its first update.
  host->tapped = false;
  engine::Node* target = Lookup(host, pathname);
  engine::Ref<engine::CanvasButton> kept;
  if (IsClickEnable && target) kept = target->GetComponent<engine::CanvasButton>();
  if (host->objEffectParent) host->objEffectParent->SetActive(true);
  engine::Node* btnNode = host->effectBtn ? host->effectBtn->GetNode() : nullptr;
  if (IsCameraFocus) {
    if (target && host->_Camera) host->_Camera->SetCenterPos(target->Position(), true);
    // With the camera centred on the target, the effect and its button sit at their parents'
    // origin instead of at the target's position.
    if (host->effectTrans) host->effectTrans->SetLocalPosition({0, 0, 0});
    if (btnNode) btnNode->SetLocalPosition({0, 0, 0});
  } else {
    engine::Node* at = target;
    // The object at pos_pathname wins if it is found, else the target is used; with neither, the
    // effect keeps its last position.
    if (!pos_pathname.empty())
      if (engine::Node* other = Lookup(host, pos_pathname)) at = other;
    if (at) {
      if (host->effectTrans) host->effectTrans->SetPosition(at->Position());
      if (btnNode) btnNode->SetPosition(at->Position());
    }
  }
  if (!host->effectBtn) return engine::Log::Warning("[引导] 点击特效没有按钮");
  engine::Ref<NewUserGuideEx> weakHost = host;
  // The host's one button serves successive steps, so the earlier handler must go, or a tap would
  // also raise the earlier target's click.
  host->effectBtn->onClick.Clear();
  // Captures the host and the target's button but not the action, so it does not depend on the
  // action's lifetime. The effect is hidden and the tap recorded before the target's own handlers
  // run.
  host->effectBtn->onClick.Subscribe([weakHost, kept] {
    if (!weakHost) return;
    if (weakHost->objEffectParent) weakHost->objEffectParent->SetActive(false);
    weakHost->tapped = true;
    Say("点击特效被点击");
    if (kept) kept->onClick.Raise();
  });
}

TaskStatus NG_ShowClickEffect::OnUpdate() { return host_ && host_->tapped ? TaskStatus::Success : TaskStatus::Running; }

void NG_ShowDialogAction::OnStart() {
  host_ = HostOf(*this);
  NewUserGuideEx* host = host_.Get();
  if (!host) return engine::Log::Warning("[引导] 没有引导，对话未显示");
  host->tapped = false;
  dialog_ = host->dialog;
  video_ = host->videoPlayer;
  if (video_) videoController_ = video_->GetComponentInChildren<VideoController>(true);
  engine::Node* row = host->FindGameObjectTrans("Canvas/MainUIPanel/HorLayoutGroup");
  engine::Node* switcher = host->FindGameObjectTrans("Canvas/MainUIPanel/Switcher");
  if (!dialog_ || dialog_->ActiveSelf()) return;
  if (row) row->SetActive(false);
  if (switcher) switcher->SetActive(false);
  dialog_->SetActive(true);  // the typing effect starts
  if (auto* typer = dialog_->GetComponent<TextType>()) typer->SetDescContent(decs);
  if (!host->dilogBtn) return engine::Log::Warning("[引导] 对话框没有按钮");
  engine::Ref<NewUserGuideEx> weakHost = host;
  engine::Ref<engine::Node> weakRow = row;
  host->dilogBtn->onClick.Clear();
  host->dilogBtn->onClick.Subscribe([weakHost, weakRow] {
    if (!weakHost) return;
    weakHost->tapDeadline = weakHost->GetNode()->GetEngine()->RealNow() + 0.5;
    weakHost->tapped = true;
    if (weakRow) weakRow->SetActive(true);
    Say("对话框被点击");
  });
}

TaskStatus NG_ShowDialogAction::OnUpdate() {
  NewUserGuideEx* host = host_.Get();
  if (!host || !host->tapped) return TaskStatus::Running;
  if (isEnd) {
    if (videoController_) videoController_->PlayEndVideo();
    // A tap at 20.0 sets the deadline to 20.5: an update at 20.4 still answers Running, one at
    // 20.5 goes on to close the box. Without isEnd the first update after the tap closes it.
    if (host->GetNode()->GetEngine()->RealNow() < host->tapDeadline) return TaskStatus::Running;
  }
  if (dialog_) dialog_->SetActive(false);
  if (video_) video_->SetActive(false);
  return TaskStatus::Success;
}

void NG_ToNextAction::OnStart() {
  NewUserGuideEx* host = HostOf(*this);
  if (!host) return engine::Log::Warning("[引导] 没有引导，步骤未前进");
  host->StartBT(host->curGuideIndex + 1);
  Say("引导步骤" + std::to_string(host->curGuideIndex + 1));
}

void NG_TouchBuilding::OnStart() { host_ = HostOf(*this); }

TaskStatus NG_TouchBuilding::OnUpdate() {
  engine::Node* at = Lookup(host_.Get(), BuildingPath);
  ::Merchant* shop = at ? at->GetComponent<::Merchant>() : nullptr;
  if (!shop) return TaskStatus::Failure;
  shop->TouchBuildingImpl();
  return TaskStatus::Success;
}

TaskStatus NG_WaitFirstReward::OnUpdate() {
  Reward* coin = Eng() ? Eng()->FindObjectOfType<Reward>() : nullptr;
  if (!coin) return TaskStatus::Running;
  // Hands over the node rather than the Reward, the form NG_SetRewardParams takes as InReward.
  ReturnReward = coin->GetNode();
  return TaskStatus::Success;
}
