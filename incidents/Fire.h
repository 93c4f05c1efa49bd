#pragma once
// A branch fire: five flames on a fire set under a built branch, put out by swipes across the
// branch (the first swipe puts out two). Clearing pays the swipe table's reward; its time limit
// charges the penalty and opens the fire's popup (none during a merge game). It removes itself 2.5 s
// after its spawner says it is over; its removal resumes the swipe scheduler and takes the swipe
// marker off the branch.
#include "incidents/EventTriggerBase.h"

class SlideEventSystem;
class SlideMode;

class Fire : public EventTriggerBase {
public:
  static constexpr int kFlames = 5;
  static constexpr float kRemoveDelay = 2.5f;

  engine::Ref<SlideMode> slide;
  bool isdead = false;

  // One swipe over the branch.
  void OnSlideClick();
  void Success() override;
  void EventTimeOut() override {}
  void Failed() override;
  void OnClick() override {}
  // Destroys the whole fire set.
  void Destroyself();

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void PutOut(int flame);
  engine::Ref<SlideEventSystem> scheduler_;
  bool removing_ = false;
};
