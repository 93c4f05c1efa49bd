#pragma once
// Advertising stage 1: a leaflet-handing bear at every branch, waving its leaflets every 2 s.
#include <vector>

#include "incidents/IAdvertising.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

class LeafletsAdv : public IAdvertising {
public:
  static constexpr const char* prePath = "Prefabs/Role/Xiong/Xiong";
  static constexpr float kWaveSeconds = 2;

  engine::Ref<engine::Node> bear;  // the last bear made
  std::vector<engine::Ref<engine::Node>> bears;
  float sec = 0;  // game time since the last wave

  void InstantiateSomeObjects() override;

protected:
  void Start() override { InstantiateSomeObjects(); }
  void Update() override;
};
