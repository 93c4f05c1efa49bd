#pragma once
// The developer panel's frame-rate counter: once a second of real time it stores "FPS: " and the
// frames per second with two decimals.
#include <string>

#include "platform/core/Component.h"

class PMFpsCounter : public engine::Component {
public:
  std::string fps;

protected:
  void Update() override;

private:
  int frames_ = 0;
  float elapsed_ = 0;
};
