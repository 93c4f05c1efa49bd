#pragma once
// The colour bomb: clears every piece of the food group of the piece it first hits, one point each.
#include <memory>

#include "merge_game/BombBase.h"
#include "merge_game/MergeGameItemGroup3D.h"

class ColorBomb : public BombBase {
public:
  std::shared_ptr<MergeGameItemGroup3D> groupType;

  void NoPackage() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
