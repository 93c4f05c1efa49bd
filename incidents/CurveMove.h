#pragma once
// Moves a transform back and forth along a spline path at an even pace: start to end in sunTime
// seconds, a turn, back again, for ever. Its creator sets Spline, _speed and trans before its start.
#include "platform/components/Spline.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class CurveMove : public engine::Component {
public:
  engine::Ref<engine::Node> trans;
  engine::Ref<engine::Spline> Spline;
  float sunTime = 10;  // seconds for one pass
  float curTime = 0;   // seconds along the current pass
  float length = 0;
  float _speed = 0;    // world units per second; 0 keeps sunTime
  bool _inc = true;    // from the path's start to its end
  // Raised at every turn at either end.
  engine::Event<> OnTurnChangeEvent;

protected:
  void Start() override;
  void Update() override;
};
