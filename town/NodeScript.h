#pragma once
// The settings of one waypoint of a path follower, set in the scene.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "town/NodeListClass.h"

class NodeScript : public engine::Component {
public:
  bool CurvePoint = false;      // the path bends around this waypoint
  bool StopPoint = false;
  bool SmoothStopping = false;  // brakes into the stop and speeds up out of it
  float StopTime = 0;
  float EntryDistance = 0, ExitDistance = 0;
  float Speed = 0;  // while heading for this waypoint
  engine::Ref<engine::Node> BefNode, AftNode;
  // World points: EntryDistance toward BefNode, ExitDistance toward AftNode; stored with the path.
  engine::Vector3 CurveStartPoint, CurveEndPoint;
  engine::Ref<engine::Node> Car;
  NodeListClass ThisNodeClass;

  // A smooth stop: the follower brakes into it.
  bool SmoothStop() const { return StopPoint && SmoothStopping; }
  // Path-editing aid: the curve's ends from the neighbours (the waypoint itself without one).
  void UpdateCurvePoints();

protected:
  void Awake() override;
};
