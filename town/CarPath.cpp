/*
 * Moves a node along a chain of waypoints, with curved corners, smooth stops, timed stops and
 * optional laps. Start and RecalculatePath tune the thresholds, turn Nodes into the flat list in
 * points, then launch the Follow coroutine that walks it. Follow changes the Speed stored in the
 * waypoints while it brakes or accelerates, and puts it back afterwards. The same routine is
 * stepped by hand in EditorUpdate as a preview, with playing_ telling the two uses apart. The
 * remaining methods edit the waypoint chain.
 */
#include "town/CarPath.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/NodeScript.h"

namespace {
constexpr float kSameSpot = 0.00001f;
// The speed a waypoint restarts from after a smooth stop.
constexpr float kStartSpeed = 2.0f;
// Braking lowers the speed in proportion to the distance left, so it may never reach zero exactly.
// At or below this value the car counts as stopped.
constexpr float kStopped = 0.05f;

bool Same(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude() < kSameSpot; }
}  // namespace

// Gives null for an index out of range, a node that is gone or a node without a NodeScript, so
// callers can pass n - 1 or an empty list's index unchecked.
NodeScript* CarPath::Waypoint(int n) const {
  if (n < 0 || n >= static_cast<int>(Nodes.size())) return nullptr;
  engine::Node* node = Nodes[n].Get();
  return node ? node->GetComponent<NodeScript>() : nullptr;
}

void CarPath::TakeNodeProperties() {
  // Appends without clearing, so callers first empty NodesProperties or check that it is empty.
  for (const auto& ref : Nodes)
    if (engine::Node* node = ref.Get())
      if (NodeScript* s = node->GetComponent<NodeScript>()) NodesProperties.push_back(s->ThisNodeClass);
}

// Picks the arrival distance and turning rate from the mean waypoint speed. Speeds 10, 20 and 30
// average 20 and give 0.95 and 100. A mean from 12 up to 20 leaves the present values alone, and
// nodes without a script count as speed 0.
void CarPath::Tune(bool recalculation) {
  if (Nodes.empty()) return;  // no mean speed to tune by
  float sum = 0;
  for (int i = 0; i < static_cast<int>(Nodes.size()); ++i)
    if (NodeScript* s = Waypoint(i)) sum += s->Speed;
  const float mean = sum / static_cast<float>(Nodes.size());
  auto set = [&](float threshold, float rotation) {
    NodeThreshold = threshold;
    RotationSpeed = rotation;
  };
  if (mean < 12) set(0.35f, 30);
  else if (mean < 20) return;
  else if (mean < 50) set(0.95f, 100);
  else if (mean < 100) set(recalculation ? 1.55f : 1.35f, 120);
  else if (mean < 200) set(recalculation ? 1.95f : 1.55f, 150);
  else if (mean < 300) set(2.75f, 250);
  else set(2.5f, 350);
}

void CarPath::BuildPoints() {
  points.clear();
  for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
    engine::Node* node = Nodes[i].Get();
    if (!node) continue;
    NodeScript* s = Waypoint(i);
    // A waypoint without a usable curve gives one point, its own position.
    if (!s || !s->CurvePoint || NumberOfTurnPoints < 1) {
      points.push_back(node->Position());
      continue;
    }
    const engine::Vector3 a = s->CurveStartPoint, b = node->Position(), c = s->CurveEndPoint;
    for (int j = 0; j < NumberOfTurnPoints; ++j) {
      // This case also covers NumberOfTurnPoints == 1, where the division below would be by zero.
      if (j == NumberOfTurnPoints - 1) {
        points.push_back(c);  // exactly the curve's end, which moves the follower on
        break;
      }
      // Quadratic Bezier with the waypoint as control point. Five turn points give t = 0, 0.25,
      // 0.5 and 0.75, then the exact end; at t = 0.5 the weights are 0.25, 0.5 and 0.25.
      const float t = static_cast<float>(j) / static_cast<float>(NumberOfTurnPoints - 1);
      points.push_back(a * ((1 - t) * (1 - t)) + b * (2 * t * (1 - t)) + c * (t * t));
    }
  }
  if (ReverseDirections) std::reverse(points.begin(), points.end());
}

void CarPath::StartFollowing() {
  if (Nodes.size() > 1)
    StartCoroutine(Follow());
  else
    engine::Log::Info("Too few nodes to follow");
}

void CarPath::Start() {
  playing_ = true;
  if (NodesProperties.empty()) TakeNodeProperties();
  Tune(false);
  BuildPoints();
  StartFollowing();
}

void CarPath::RecalculatePath() {
  NodesProperties.clear();
  TakeNodeProperties();
  Tune(true);
  // The running routine indexes into points across its waits, so it has to stop before the list is
  // rebuilt.
  StopAllCoroutines();
  BuildPoints();
  StartFollowing();
}

void CarPath::ReevaluatePath() {
  // Without a parent the list stays empty, and RecalculatePath then only logs that there are too
  // few nodes.
  Nodes.clear();
  if (engine::Node* parent = NodeParent.Get())
    for (engine::Node* child : parent->Children()) Nodes.emplace_back(child);
  RecalculatePath();
}

// Share of the straight line from waypoint n - 1 to n already covered, from 0 to 1. With a length
// of 10 and the car 4 away from the start it is 0.4. A missing or zero-length segment counts as
// complete.
float CarPath::SegmentFraction(int n) const {
  const engine::Node* from = n > 0 && n - 1 < static_cast<int>(Nodes.size()) ? Nodes[n - 1].Get() : nullptr;
  const engine::Node* to = n >= 0 && n < static_cast<int>(Nodes.size()) ? Nodes[n].Get() : nullptr;
  if (!from || !to) return 1;
  const float length = engine::Vector3::Distance(from->Position(), to->Position());
  if (length < kSameSpot) return 1;
  return engine::Mathf::Clamp01(engine::Vector3::Distance(GetNode()->Position(), from->Position()) / length);
}

void CarPath::TurnToward(std::size_t k, float dt) {
  engine::Node* self = GetNode();
  const engine::Vector3 at = self->Position();
  engine::Vector3 aim;
  // When the car stands exactly on its target there is no direction to look in, so it aims at the
  // next point, or keeps its rotation if there is none.
  if (k < points.size() && points[k] != at)
    aim = points[k];
  else if (k + 1 < points.size())
    aim = points[k + 1];
  else
    return;
  const engine::Quaternion look = engine::Quaternion::LookRotation(aim - at, engine::Vector3::Up());
  // The blend factor is capped at 1 so that a high RotationSpeed cannot turn past the target.
  self->SetRotation(engine::Quaternion::Lerp(self->Rotation(), look, std::min(1.0f, dt * RotationSpeed)));
}

// Walks points by i, while n follows the waypoint being approached. They differ because a curved
// waypoint adds several points. The flag waited records whether the lap has yielded at all.
engine::Routine CarPath::Follow() {
  for (;;) {
    bool waited = false;
    int n = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const engine::Vector3 target = points[i];
      NodeScript* heading = Waypoint(n);
      bool braking = false, accelerating = false;
      // Waypoint 0 has no segment to brake along: a smooth stop there is a plain one.
      if (heading && heading->SmoothStop() && n > 0) {
        braking = true;
        // The waypoint's Speed is overwritten on each step below, so its full value is kept here
        // as the base for the ramp and for restoring it.
        OriginalSpeed = heading->Speed;
      } else if (heading && n > 0 && Waypoint(n - 1) && Waypoint(n - 1)->SmoothStop()) {
        accelerating = true;
        OriginalSpeed = heading->Speed;
        // The ramp grows with distance covered, so starting from zero would leave the car standing
        // still.
        heading->Speed = kStartSpeed;
      }
      while (engine::Vector3::Distance(GetNode()->Position(), target) > NodeThreshold) {
        const float dt = engine::Time::FixedDeltaTime();
        NodeScript* wn = Waypoint(n);
        const float speed = wn ? wn->Speed : SingleSpeed;
        engine::Node* self = GetNode();
        self->SetPosition(engine::Vector3::MoveTowards(self->Position(), target, dt * speed));
        TurnToward(k, dt);
        bool reached = false;
        const float restored = SingleSpeedForAllNodes ? SingleSpeed : OriginalSpeed;
        if (braking && wn) {
          if (wn->Speed <= kStopped) {
            wn->Speed = restored;
            reached = true;
          } else {
            // With a full speed of 10 and 0.4 of the segment covered, the speed drops to 6.
            wn->Speed = OriginalSpeed * (1 - SegmentFraction(n));
          }
        }
        if (accelerating && wn) {
          if (wn->Speed >= OriginalSpeed) {
            wn->Speed = restored;
            reached = true;
          } else {
            // With a full speed of 10 and a quarter covered, this gives 2 + 8 * 0.25 = 4.
            wn->Speed = kStartSpeed + (OriginalSpeed - kStartSpeed) * SegmentFraction(n);
          }
        }
        co_yield engine::WaitForFixedUpdate{};
        waited = true;
        // Tested after the yield, so the move just made still takes its own physics step.
        if (reached) break;
      }
      // A pass that ended by distance leaves the waypoint's own speed as it was, or each lap
      // would start from a lower one.
      if ((braking || accelerating) && heading->Speed != OriginalSpeed)
        heading->Speed = OriginalSpeed;
      ++k;
      for (int w = 0; w < static_cast<int>(Nodes.size()); ++w) {
        engine::Node* node = Nodes[w].Get();
        if (!node) continue;
        NodeScript* s = node->GetComponent<NodeScript>();
        // Points inside a curve match neither a waypoint nor a curve end, so n stays put until the
        // curve is finished. The first match ends the search, which moves n on by one at most.
        if (!Same(node->Position(), target) && !(s && Same(s->CurveEndPoint, target))) continue;
        n = std::min(n + 1, static_cast<int>(Nodes.size()) - 1);
        if (s && s->StopPoint) {
          co_yield engine::WaitForSeconds{s->StopTime};
          waited = true;
        }
        break;
      }
    }
    // During play the path ends here unless it repeats; the preview always starts again.
    if (playing_ && !Repeat) co_return;
    // The preview rereads the waypoints after each lap, so edits show up in the next one.
    if (!playing_) {
      NodesProperties.clear();
      TakeNodeProperties();
      Tune(true);
      BuildPoints();
    }
    // One routine runs the laps: a lap that never waited (every point already reached) waits a
    // step before the next, so a closed loop never spins within a frame.
    if (!waited) co_yield engine::WaitForFixedUpdate{};
  }
}

// ---- path editing ---------------------------------------------------------------------------------

void CarPath::AddNode() {
  engine::Node* self = GetNode();
  engine::Engine* e = self->GetEngine();
  if (!NodeParent) {
    engine::Log::Info("No Node Parent set, creating one automatically");
    NodeParent = e->CreateNode("NodeParent", self->GetScene());
  }
  engine::Node* node = e->CreateNode("Node", self->GetScene());
  NodeScript* script = node->AddComponent<NodeScript>();
  // Read before the new node is appended, so this is the previous end of the chain, or null for
  // the first node.
  engine::Node* last = Nodes.empty() ? nullptr : Nodes.back().Get();
  if (last) {
    node->SetPosition(last->Position());
    script->BefNode = last;
    if (NodeScript* s = last->GetComponent<NodeScript>()) s->AftNode = node;
    // The first waypoint's back link goes to the new node, so the chain can close into a loop.
    if (NodeScript* first = Waypoint(0)) first->BefNode = node;
  } else {
    node->SetPosition(self->Position());
  }
  node->SetParent(NodeParent.Get(), true);
  script->Car = self;
  Nodes.emplace_back(node);
}

void CarPath::RemoveNode() {
  if (Nodes.empty()) {
    engine::Log::Info("No nodes to remove");
    return;
  }
  // The list entry is removed even if its node is already gone.
  if (engine::Node* last = Nodes.back().Get()) engine::DestroyImmediate(last);
  Nodes.pop_back();
  if (Nodes.empty()) return;
  NodeScript* first = Waypoint(0);
  NodeScript* last = Waypoint(static_cast<int>(Nodes.size()) - 1);
  // The chain has a new end now, so if either end is curved both are made plain.
  if ((first && first->CurvePoint) || (last && last->CurvePoint)) {
    if (first) first->CurvePoint = false;
    if (last) last->CurvePoint = false;
  }
}

std::optional<std::pair<engine::Vector3, engine::Vector3>> CarPath::DrawGizmos() {
  if (Nodes.empty()) return std::nullopt;
  engine::Node* first = Nodes.front().Get();
  engine::Node* last = Nodes.back().Get();
  // A repeating path returns the closing line from last to first. Otherwise the call changes data:
  // the two ends lose their outer links and their curves.
  if (Repeat) {
    if (Nodes.size() > 1 && first && last) return std::make_pair(last->Position(), first->Position());
    return std::nullopt;
  }
  NodeScript* a = Waypoint(0);
  NodeScript* b = Waypoint(static_cast<int>(Nodes.size()) - 1);
  if (a) {
    a->BefNode = nullptr;
    a->CurvePoint = false;
  }
  if (b) {
    b->AftNode = nullptr;
    b->CurvePoint = false;
  }
  return std::nullopt;
}

void CarPath::OnValidate() {
  for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
    NodeScript* s = Waypoint(i);
    if (!s) continue;
    // One shared speed overrides the waypoints; otherwise the stored properties are written back
    // to them.
    if (SingleSpeedForAllNodes)
      s->Speed = SingleSpeed;
    else if (i < static_cast<int>(NodesProperties.size()))
      s->Speed = NodesProperties[i].Speed;
  }
}

void CarPath::EditorUpdate() {
  if (!ienum) ienum = std::make_shared<engine::Routine>(Follow());
  if (playing_) return;
  // Each MoveNext runs to the next yield and the yielded wait is ignored, so a timed stop takes
  // one step in the preview.
  for (int i = 0; i < kPreviewSteps && ienum->MoveNext(); ++i) {
  }
}

void CarPath::SampleRotation() { SampledRotation = GetNode()->Rotation(); }

void CarPath::MTSP() {
  // Returns the car to the first waypoint with the rotation last stored by SampleRotation, which
  // should be called beforehand.
  if (engine::Node* first = Nodes.empty() ? nullptr : Nodes.front().Get())
    GetNode()->SetPositionAndRotation(first->Position(), SampledRotation);
}
