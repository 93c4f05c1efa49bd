#include "platform/components/Renderers.h"

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
// A renderer's material names an asset that may not exist (headless meshes name looks only).
std::shared_ptr<engine::Material> LoadQuietly(const std::string& path) {
  if (path.empty() || !Assets::Global().Exists(path, AssetType::Material)) return nullptr;
  return Material::Load(path);
}
}  // namespace

std::shared_ptr<engine::Material> Renderer::SharedMaterial() {
  if (!shared_) shared_ = LoadQuietly(material_);
  return shared_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<engine::Material> m) {
  material_ = m ? m->Name() : std::string();
  shared_ = std::move(m);
}

const std::vector<std::shared_ptr<engine::Material>>& SkinnedMeshRenderer::SharedMaterials() {
  if (shared_.size() != materials_.size()) {
    shared_.clear();
    for (const auto& path : materials_) shared_.push_back(LoadQuietly(path));
    if (!shared_.empty() && shared_.front()) SetSharedMaterial(shared_.front());
  }
  return shared_;
}

void ParticleSystem::Update() {
  if (!playing_ || loop_) return;
  elapsed_ += Time::DeltaTime();
  if (elapsed_ >= duration_) Stop();
}

}  // namespace engine
