/*
 * Turns a material asset's JSON into a shared Material, keeping one live instance per path. A load
 * first tries the cache, then reads and checks the document, and enters the cache only once
 * everything has parsed.
 */
#include "platform/components/Material.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// Weak pointers let a material die with its last holder; the expired entry stays until a later
// load of that path replaces it.
std::map<std::string, std::weak_ptr<Material>>& LoadedMaterials() {
  static std::map<std::string, std::weak_ptr<Material>> loaded;
  return loaded;
}
}  // namespace

std::shared_ptr<Material> Material::Load(const std::string& assetPath) {
  auto& loaded = LoadedMaterials();
  if (auto it = loaded.find(assetPath); it != loaded.end())
    if (auto live = it->second.lock()) return live;
  std::string error;
  auto asset = Assets::Global().Load(assetPath, AssetType::Material, &error);
  if (!asset) {
    Log::Warning("Material " + assetPath + ": " + error);
    return nullptr;
  }
  try {
    const auto doc = nlohmann::json::parse(asset->Text());
    // A missing key falls back to a value that fails this check; a key of the wrong type throws,
    // and the catch below handles both.
    if (doc.value("format", "") != "morvenfold-material" || doc.value("version", 0) != 1)
      throw std::runtime_error("not a material document of version 1");
    auto mat = std::make_shared<Material>(assetPath, Shader::Find(doc.value("shader", "")));
    if (doc.contains("color")) {
      const auto& c = doc["color"];
      if (!c.is_array() || c.size() != 4) throw std::runtime_error("color must be [r, g, b, a]");
      mat->SetColor(Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
    if (doc.contains("floats"))
      for (const auto& [key, value] : doc["floats"].items()) mat->SetFloat(key, value.get<float>());
    // Stored last, so a failed load leaves nothing behind and the next call tries again.
    loaded[assetPath] = mat;
    return mat;
  } catch (const std::exception& e) {
    Log::Warning("Material " + assetPath + ": " + e.what());
    return nullptr;
  }
}

}  // namespace engine
