#include "platform/components/Renderers.h"

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"

namespace engine {

const std::vector<std::shared_ptr<engine::Material>>& SkinnedMeshRenderer::SharedMaterials() {
  if (slotMaterials_.size() != materials_.size()) {
    slotMaterials_.clear();
    // Headless meshes often name looks that have no asset: those slots stay empty, quietly.
    for (const auto& path : materials_)
      slotMaterials_.push_back(!path.empty() && Assets::Global().Exists(path, AssetType::Material)
                                   ? engine::Material::Load(path)
                                   : nullptr);
  }
  return slotMaterials_;
}

void ParticleSystem::Update() {
  if (!playing_ || loop_) return;
  elapsed_ += Time::DeltaTime();
  if (elapsed_ >= duration_) Stop();
}

}  // namespace engine
