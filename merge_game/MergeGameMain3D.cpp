#include "merge_game/MergeGameMain3D.h"

#include "platform/core/Node.h"

engine::Ref<MergeGameMain3D> MergeGameMain3D::_instance;

bool MergeGameMain3D::IsActive() {
  MergeGameMain3D* game = Instance();
  return game && game->GetNode() && game->GetNode()->ActiveSelf();
}
