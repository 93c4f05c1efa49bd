/*
 * Keeps shaders by name, loads materials from JSON assets and draws one texture into another
 * through a material's kernel. Load tries its cache, then reads the asset, finds the shader and
 * fills in colour and floats; textures are left for code to bind. The shader registry owns its
 * entries while the material cache only observes them, and neither is locked.
 */
#include "platform/graphics/Material.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Shader>>& Shaders() {
  static std::map<std::string, std::shared_ptr<const Shader>> shaders;
  return shaders;
}
// Weak references let a material die with its last holder. The expired entry stays until a later
// successful Load of that path overwrites it.
std::map<std::string, std::weak_ptr<Material>>& LoadedMaterials() {
  static std::map<std::string, std::weak_ptr<Material>> loaded;
  return loaded;
}
}  // namespace

std::shared_ptr<const Shader> Shader::Register(std::string name, Kernel kernel) {
  auto shader = std::make_shared<const Shader>(name, std::move(kernel));
  // Replacing affects later lookups only; a material made earlier keeps the shader it holds.
  Shaders()[std::move(name)] = shader;
  return shader;
}

std::shared_ptr<const Shader> Shader::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = Shaders().find(name);
  if (it != Shaders().end()) return it->second;
  // This placeholder is not stored, so a later Register under the name is still found by the next
  // Find.
  return std::make_shared<const Shader>(name, nullptr);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  // Null removes the binding, so the map holds no null textures.
  if (texture)
    textures_[property] = std::move(texture);
  else
    textures_.erase(property);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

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
    // value() throws when a field has the wrong type or the document is not an object, so those
    // cases reach the catch below as well.
    if (doc.value("format", "") != "morvenfold-material" || doc.value("version", 0) != 1)
      throw std::runtime_error("not a material document of version 1");
    // Without a "shader" field Find gets an empty name and returns null; Blit then treats the
    // material as a plain copy.
    auto mat = std::make_shared<Material>(Shader::Find(doc.value("shader", "")));
    mat->SetName(assetPath);
    if (doc.contains("color")) {
      const auto& c = doc["color"];
      if (!c.is_array() || c.size() != 4) throw std::runtime_error("color must be [r, g, b, a]");
      mat->SetColor(Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
    if (doc.contains("floats"))
      for (const auto& [key, value] : doc["floats"].items()) mat->SetFloat(key, value.get<float>());
    // Cached only once every field has been read, so a malformed asset is not shared and the next
    // Load tries it again.
    loaded[assetPath] = mat;
    return mat;
  } catch (const std::exception& e) {
    Log::Warning("Material " + assetPath + ": " + e.what());
    return nullptr;
  }
}

void Graphics::Blit(const Texture& source, Texture& target) { target.CopyFrom(source); }

void Graphics::Blit(const Texture& source, Texture& target, const Material& material) {
  const auto& shader = material.GetShader();
  if (!shader || !shader->PixelKernel()) {
    target.CopyFrom(source);
    return;
  }
  const auto& kernel = shader->PixelKernel();
  const int w = target.Width(), h = target.Height();
  ShaderPixel p;
  p.material = &material;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Half a pixel is added to reach the centre: a target 2 wide samples at u = 0.25 and 0.75.
      p.u = (x + 0.5f) / w;
      p.v = (y + 0.5f) / h;
      p.source = source.Sample(p.u, p.v);
      target.SetPixel(x, y, static_cast<std::uint8_t>(std::lround(std::clamp(kernel(p), 0.0f, 255.0f))));
    }
}

}  // namespace engine
