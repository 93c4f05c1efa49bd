#pragma once
// The tornado spawner on the level object: the landing points for flung riders (children of
// "FallDownTree") and the tornado paths (one spline per child of "TornadoPathTree").
#include <vector>

#include "incidents/ISubSystem.h"
#include "platform/components/Spline.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class Tornado;

class TornadoManager : public engine::Component, public ISubSystem {
public:
  static constexpr const char* kFallDownTree = "FallDownTree";
  static constexpr const char* kPathTree = "TornadoPathTree";
  static constexpr const char* kTemplate = "Prefabs/P_Tronado";
  static constexpr float kSpeed = 10.0f;

  static TornadoManager* Instance();

  engine::Ref<engine::Node> FallDownTree, PathTree;
  std::vector<engine::Ref<engine::Node>> FallDowns;
  std::vector<engine::Ref<engine::Spline>> Paths;
  std::vector<engine::Ref<Tornado>> ActiveTornadoes;

  bool Condition() override { return false; }
  EventTriggerBase* Create(E_TriggerType type) override;
  // A new tornado running along a random path; null when the town has no path or no template.
  Tornado* MakeTornado();

  // A path drawn uniformly; null when the town has none.
  engine::Spline* QueryPath() const;
  // A landing point farther than `distance` from `position`, drawn uniformly; null when none is.
  engine::Node* QueryPoint(engine::Vector3 position, float distance) const;
  // Flings the rider of `transform` unless it is already in flight.
  void AddTornadoBufferTo(engine::Node* transform);

protected:
  void Awake() override;
};
