#pragma once
// One road piece of an area: its surface follows the town's road level and it carries the shader
// values of the storm and road-damage incidents.
#include <map>
#include <string>

#include "platform/core/Object.h"
#include "town/Building.h"

class Rest;

// The road's material as state: its source asset and its texture and float properties.
struct RoadMaterial {
  std::string source;
  std::map<std::string, std::string> textures;
  std::map<std::string, float> floats;
};

class Road : public Building {
public:
  engine::Ref<Rest> rest;
  RoadMaterial mat;
  int skins = 0;  // how many times the road was re-skinned
  bool roadDamageKey = false;

  bool Status() const;
  void SetStatus(bool v);
  void roadMaterial(int level);
  void ChangeStorm(float cur, float max);
  void ChangeDamage(float value);

protected:
  void Start() override;
};
