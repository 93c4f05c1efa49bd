#pragma once
// A broken first road of a branch: the road looks damaged, its hazard zone shakes the riders that
// cross it, and a tap on its bubble or its body opens the advert popup. The first advert clears it
// with the tap table's reward; a popup picked after that only closes.
#include <memory>
#include <vector>

#include "incidents/EventTriggerBase.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class AdEventSystem;
class AdvertPopup;
class HudIncident;
class Road;

class RoadDamage : public EventTriggerBase {
public:
  static constexpr float kDestroyDelay = 2.5f;
  static constexpr const char* kBubblePoint = "RoadDamageUI";
  static constexpr const char* kHazard = "RoadDamageCollider";
  static constexpr float kHazardRise = 50.0f;
  static constexpr float kRiseSeconds = 2.0f;
  static constexpr float kFallSeconds = 1.25f;
  static constexpr const char* kCoinFailure = "小镇事件异常：道路破坏播放金币特效异常";

  engine::Ref<Road> road;
  engine::Ref<engine::Node> _roadDamageCollider;

  engine::Vector3 FocusOnPosition() const override;
  void Success() override;
  void EventTimeOut() override {}
  void Failed() override { RaiseDispose(); }
  // A tap on the bubble or on the road: one more advert popup.
  void OnClick() override;
  void Popup(int punish);
  // Removes this component; the road stays.
  void Destroyself();

  HudIncident* Bubble() const;
  bool Solved() const { return solved_; }
  // The popups still open.
  std::vector<std::shared_ptr<AdvertPopup>> popups;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  void Solve();
  engine::Ref<AdEventSystem> scheduler_;
  bool solved_ = false;
};
