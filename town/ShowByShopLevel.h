#pragma once
// Shows the restaurant's variant child of its shop level: children whose names end in "_v" and a
// number N; the variant shown is the largest N not above the level's ImproveAppearance.
#include <map>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ShowByShopLevel : public engine::Component {
public:
  std::map<int, engine::Ref<engine::Node>> levModels;

  // Lists and hides the variant children; runs once.
  void InitModels();
  // Not at the start, the "Fx_Particle" effect plays first.
  void Show(int merchantsLevel, bool isStart);

private:
  bool inited_ = false;
};
