#pragma once
// A road flood on the first piece of a branch's first road: each swipe along the road's pieces
// drains a fifth of the water. Clearing pays the swipe table's reward; its time limit charges the
// penalty and opens its popup (none during a merge game). Its end takes the colliders and swipe
// markers off the pieces and resumes the swipe scheduler.
#include <vector>

#include "incidents/EventTriggerBase.h"

class HudIncident;
class Road;
class SlideEventSystem;
class SlideMode;
namespace engine {
class BoxCollider;
}

class Storm : public EventTriggerBase {
public:
  static constexpr float kRemoveDelay = 5.f;

  engine::Ref<Road> road;

  // One swipe that left the road's pieces (or ended on them).
  void OnSlideClick();
  void Success() override;
  void EventTimeOut() override {}
  void Failed() override;
  void OnClick() override {}
  // Destroys the flood's object.
  void Destroyself();

protected:
  void Start() override;
  void OnDestroy() override;

private:
  std::shared_ptr<HudIncident> bubble_;
  std::vector<engine::Ref<engine::BoxCollider>> colliders_;
  std::vector<engine::Ref<SlideMode>> markers_;
  engine::Ref<SlideEventSystem> scheduler_;
  bool done_ = false;
};
