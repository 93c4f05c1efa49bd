#pragma once
// One road piece of an area: its surface follows the town's road level and it carries the shader
// values of the storm and road-damage incidents.
#include <memory>
#include <string>

#include "platform/components/Material.h"
#include "platform/core/Object.h"
#include "town/Building.h"

class Rest;

class Road : public Building {
public:
  static constexpr const char* kBaseMaterial = "RoadMaterial/M_RoadBase";

  engine::Ref<Rest> rest;
  // The road's own material, shared by every mesh renderer under the road; null before the first skin.
  std::shared_ptr<engine::Material> mat;
  int skins = 0;  // how many times the road was re-skinned
  bool roadDamageKey = false;

  bool Status() const;
  void SetStatus(bool v);
  // A new material for the road level, given to every mesh renderer under the road.
  void roadMaterial(int level);
  void ChangeStorm(float cur, float max);
  void ChangeDamage(float value);

protected:
  void Start() override;
};
