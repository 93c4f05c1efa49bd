#pragma once
// The vehicle asset table: per vehicle kind its template, offset, effect flag and the body
// controller of a rider on it, and the controllers used while a tornado flings a rider.
#include <map>
#include <memory>
#include <string>

#include "data/TableEnums.h"
#include "foundation/Singleton.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneFile.h"

class CarrierAnimator : public Singleton<CarrierAnimator> {
public:
  struct Prefab {
    engine::Vector3 Offset;  // local position of the vehicle object
    bool Fx = false;         // the vehicle's effect trails are shown
    std::string Path;        // the vehicle's object template; empty on foot
    // The template at Path; none for an empty or missing path.
    std::shared_ptr<const engine::SceneDocument> PrefabObject() const;
  };

  CarrierAnimator();

  static constexpr const char* kHumanInTornadoPath = "Prefabs/Role/Waimaiyuan/ManInTornadoAnimCtl";
  static constexpr const char* kCarrierInTornadoPath = "Prefabs/Role/Waimaiche/TwoWheelInTornadoCtl";

  engine::ControllerPtr HumanInTornado;
  std::map<::Vehicle, engine::ControllerPtr> CarrierInTornadoAnimators;
  std::map<::Vehicle, Prefab> Prefabs;
  std::map<::Vehicle, engine::ControllerPtr> HumanAnimators;

  // The body controller path of a rider on that kind (the table's, whether or not it loaded).
  static std::string HumanAnimatorPath(::Vehicle kind);
  // The row of a kind; the on-foot row for a kind the table lacks.
  const Prefab& PrefabOf(::Vehicle kind) const;
  // The body controller of a kind, loading it again when it was missing before.
  engine::ControllerPtr HumanAnimator(::Vehicle kind);

  // Controller by path under "Assets/Package/"; null (logged) when missing or malformed.
  static engine::ControllerPtr LoadController(const std::string& path);
};
