#pragma once
// A rider on a broken road: every child of the rider shakes while the rider runs, for as long as it
// is in the road's hazard zone. Its children go back to their places when it ends.
#include <string>
#include <vector>

#include "incidents/BufferBase.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class DeliveryRider;
class SpeedDebuffer;

class BrokenRoadBuffer : public BufferBase {
public:
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr int kShakeVibrato = 10;
  static constexpr const char* kRunningClip = "Running";

  // The body plays a running clip: "Running", or the run clip of the rider's vehicle, which the
  // rider controllers name "Run" after the vehicle's prefix ("Run", "MotorRun", ...).
  static bool IsRunningClip(const std::string& clip);

  std::vector<engine::TweenPtr> tweens;
  engine::Ref<DeliveryRider> selfrider;
  engine::Ref<SpeedDebuffer> debuff;

protected:
  void Awake() override;
  void Start() override;
  // Instead of the countdown: the shakes play only while the rider's body runs.
  void Update() override;
  void OnDestroy() override;

private:
  bool second_ = false;  // a second effect on the same rider, on its way out
};
