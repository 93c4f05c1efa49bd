#pragma once
// The scene tutorial's actions: small steps over the town (money, orders, riders, the camera, objects
// shown and hidden, dialogue and click effects) that a script puts in a sequence. Each answers Success
// unless its comment says otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/TableEnums.h"
#include "features/SimpleAction.h"
#include "features/VideoKind.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class NewUserGuideEx;
class VideoController;

// The mini-game is set for the first branch with an order count, as the guide's game.
class NG_3DGameSetParams : public SimpleActionOf<NG_3DGameSetParams> {
public:
  int OrderCount = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The gold grows by money.
class NG_AddMoney : public SimpleActionOf<NG_AddMoney> {
public:
  std::int64_t money = 0;
  static std::shared_ptr<NG_AddMoney> CreateAction(std::int64_t money);
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The restaurant on Merchant gets OrderCount cooked orders of Quality in place of its own, and the first
// branch calls riders for them at once.
class NG_AddOrderToMerchant : public SimpleActionOf<NG_AddOrderToMerchant> {
public:
  engine::Ref<engine::Node> Merchant;
  int OrderCount = 0;
  ::Quality Quality = ::Quality::Normal;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Hires up to Count riders of Quality from the card pool; Running until one was hired.
class NG_CallDeliveryMan : public SimpleActionOf<NG_CallDeliveryMan> {
public:
  ::Quality Quality = ::Quality::Normal;
  int Count = 0;
  std::vector<std::string> names;  // the hired riders
  void OnStart() override;
  TaskStatus OnUpdate() override { return names.empty() ? TaskStatus::Running : TaskStatus::Success; }
};

class NG_CameraFollowCancel : public SimpleActionOf<NG_CameraFollowCancel> {
public:
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class NG_DeliveryManFreeCmd : public SimpleActionOf<NG_DeliveryManFreeCmd> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class NG_DeliveryManGoHome : public SimpleActionOf<NG_DeliveryManGoHome> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Failure until the scene's host finds the object at the path.
class NG_FindGameObject : public SimpleActionOf<NG_FindGameObject> {
public:
  std::string ObjectPathInRoot;
  engine::Ref<engine::Node> ReturnTransform, ReturnGameObject;
  TaskStatus OnUpdate() override;
};

class NG_FindNearestDeliveryMan : public SimpleActionOf<NG_FindNearestDeliveryMan> {
public:
  engine::Ref<engine::Node> ReturnManShared;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The rider's navigation agent is enabled as freeze says; Failure without a rider.
class NG_FreezeDeliveryman : public SimpleActionOf<NG_FreezeDeliveryman> {
public:
  engine::Ref<engine::Node> man;
  bool freeze = false;
  TaskStatus OnUpdate() override;
};

// Waits for an active object of the name to appear (WatchFlag) or to be gone (no WatchFlag).
class NG_IsObejctActive : public SimpleActionOf<NG_IsObejctActive> {
public:
  std::string PathName;
  bool WatchFlag = false;
  void OnStart() override;
  TaskStatus OnUpdate() override;

private:
  engine::Ref<NewUserGuideEx> host_;
};

// The restaurant on InMerchant starts or stops working; Running while there is none.
class NG_MerchantController : public SimpleActionOf<NG_MerchantController> {
public:
  engine::Ref<engine::Node> InMerchant;
  bool Active = false;
  TaskStatus OnUpdate() override;
};

// The residential building at the path shows a two-star rating for LifeDuration seconds.
class NG_ResidentBadOrder : public SimpleActionOf<NG_ResidentBadOrder> {
public:
  std::string ResidentPath;
  float LifeDuration = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The host's camera takes a distance and pitch (the host's own when none is given) and glides to the
// object at the path.
class NG_SetCamera : public SimpleActionOf<NG_SetCamera> {
public:
  std::string CenterObjectPathName;
  float cameraHeight = 0;
  float cameraAngle = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The developer tools' camera follow of rider nID among those of a quality.
class NG_SetCameraFollow : public SimpleActionOf<NG_SetCameraFollow> {
public:
  ::Quality quality = ::Quality::Normal;
  int nID = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class NG_SetManOrderQuality : public SimpleActionOf<NG_SetManOrderQuality> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The first branch's ceiling of restaurants becomes mergeLimit.
class NG_SetMergeLimit : public SimpleActionOf<NG_SetMergeLimit> {
public:
  int mergeLimit = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Shows or hides the object at the path; Running until it is found and in that state.
class NG_SetObjectActive : public SimpleActionOf<NG_SetObjectActive> {
public:
  std::string PathName;
  bool bActive = false;
  void OnStart() override;
  TaskStatus OnUpdate() override;

private:
  engine::Ref<engine::Node> object_;
};

class NG_SetPlayerLevelUpgrade : public SimpleActionOf<NG_SetPlayerLevelUpgrade> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Looks the recruitment popup up and always fails, holding its sequence.
class NG_SetRecruitmentGoldMen : public SimpleActionOf<NG_SetRecruitmentGoldMen> {
public:
  std::string RecruitmentPath = "Canvas/PopCanvas/DeliveryMenRecruitment(Clone)";
  engine::Ref<engine::Node> ReturnGameObject;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Failure; }
};

// The anchored position of the object at the path becomes (0, posY).
class NG_SetRectPosY : public SimpleActionOf<NG_SetRectPosY> {
public:
  std::string PathName;
  float posY = 0;
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The tip coin on InReward never expires, is picked up by a button of its own and is no longer the first
// branch's to collect; Failure while its object has no button.
class NG_SetRewardParams : public SimpleActionOf<NG_SetRewardParams> {
public:
  engine::Ref<engine::Node> InReward;
  void OnStart() override;
  TaskStatus OnUpdate() override;
};

class NG_ShowBuildRestPanel : public SimpleActionOf<NG_ShowBuildRestPanel> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Puts the host's click effect on the object at pathname (or at pos_pathname's object); Running until
// the effect is tapped. With IsClickEnable the tap also clicks the target's button; with IsCameraFocus
// the camera glides to the target.
class NG_ShowClickEffect : public SimpleActionOf<NG_ShowClickEffect> {
public:
  std::string pathname, pos_pathname;
  bool IsClickEnable = false;
  bool IsCameraFocus = false;
  void OnStart() override;
  TaskStatus OnUpdate() override;

private:
  engine::Ref<NewUserGuideEx> host_;
};

// Types decs in the host's dialogue; Running until the player taps it (with isEnd, and until the end
// clip has shown for half a second of real time), then the dialogue closes.
class NG_ShowDialogAction : public SimpleActionOf<NG_ShowDialogAction> {
public:
  std::string decs;
  std::string videoName = "Guide";
  bool isEnd = false;
  std::vector<VideoKind> videoSequence{VideoKind::vk_end};
  void OnStart() override;
  TaskStatus OnUpdate() override;

private:
  engine::Ref<NewUserGuideEx> host_;
  engine::Ref<engine::Node> dialog_, video_;
  engine::Ref<VideoController> videoController_;
};

// The town's tutorial step moves on by one from the step the host read.
class NG_ToNextAction : public SimpleActionOf<NG_ToNextAction> {
public:
  void OnStart() override;
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Runs the tap action of the restaurant at the path; Failure where there is none.
class NG_TouchBuilding : public SimpleActionOf<NG_TouchBuilding> {
public:
  std::string BuildingPath;
  void OnStart() override;
  TaskStatus OnUpdate() override;

private:
  engine::Ref<NewUserGuideEx> host_;
};

class NG_UpgradeRest : public SimpleActionOf<NG_UpgradeRest> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class NG_Wait3DGameFinish : public SimpleActionOf<NG_Wait3DGameFinish> {
public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Running until a tip coin exists in the scene; then ReturnReward is its object.
class NG_WaitFirstReward : public SimpleActionOf<NG_WaitFirstReward> {
public:
  std::string objectPath = "Reward(Clone)";  // not read
  engine::Ref<engine::Node> ReturnReward;
  TaskStatus OnUpdate() override;
};
