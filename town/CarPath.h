#pragma once
// Drives its object along a path of waypoints laid out in the scene: straight between plain
// waypoints, along a quadratic curve around curve points, with a speed per waypoint, stops, smooth
// braking into and out of a stop, turning toward the path and repeating. Nothing in the game makes
// or calls one; it starts with the component. The methods under "path editing" serve tools and
// tests that lay out a path.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/NodeListClass.h"

class NodeScript;

class CarPath : public engine::Component {
public:
  std::vector<engine::Ref<engine::Node>> Nodes;  // the waypoints in path order
  std::vector<NodeListClass> NodesProperties;
  float RotationSpeed = 50;
  int NumberOfTurnPoints = 100;  // points per curve
  float NodeThreshold = 0.25f;   // distance at which a point counts as reached
  bool Repeat = true;
  bool ReverseDirections = false;
  bool SingleSpeedForAllNodes = false;
  float SingleSpeed = 0;
  engine::Ref<engine::Node> NodeParent;
  std::vector<engine::Vector3> points;  // built from the waypoints
  std::shared_ptr<engine::IEnumerator> ienum;  // the editing preview's routine
  engine::Quaternion SampledRotation;
  float OriginalSpeed = 0;  // the braking or accelerating waypoint's own speed

  static constexpr int kPreviewSteps = 2500;

  // Rebuilds the speeds, tuning and points and starts following again.
  void RecalculatePath();
  // The same after taking the waypoints from the children of NodeParent.
  void ReevaluatePath();

  // ---- path editing
  void AddNode();
  void RemoveNode();
  // What the editor draws: the closing line from the last waypoint to the first (with Repeat).
  // Without Repeat the path's ends lose their outer neighbours and their curve marks.
  std::optional<std::pair<engine::Vector3, engine::Vector3>> DrawGizmos();
  // After a value changed: every waypoint's speed from SingleSpeed or from its NodesProperties entry.
  void OnValidate();
  // The preview: advances the preview routine kPreviewSteps steps while not playing.
  virtual void EditorUpdate();
  void SampleRotation();
  // Puts the follower on the first waypoint with the sampled rotation.
  void MTSP();

protected:
  void Start() override;

private:
  engine::Routine Follow();
  void Tune(bool recalculation);
  void BuildPoints();
  void TakeNodeProperties();
  void StartFollowing();
  NodeScript* Waypoint(int n) const;
  // How far the follower is along the segment from waypoint n - 1 to n, 0..1 (1 on a zero-length one).
  float SegmentFraction(int n) const;
  void TurnToward(std::size_t k, float dt);

  bool playing_ = false;
};
