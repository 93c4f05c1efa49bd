#pragma once
// A material made at run time: the asset it was made from, its shader and the shader properties set
// on it. Renderers given one instance share it, so a property set later shows on all of them.
// Textures are bound by asset path, or as pixels made at run time (a mask drawn into), which then
// also list under their name.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Math.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Texture.h"

namespace engine {

class Material {
public:
  explicit Material(std::string source, std::shared_ptr<const Shader> shader = nullptr)
      : source_(std::move(source)), shader_(std::move(shader)) {}

  // The material asset it was made from.
  const std::string& Source() const { return source_; }
  const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  void SetTexture(const std::string& property, std::string assetPath) {
    textures_[property] = std::move(assetPath);
    images_.erase(property);
  }
  // Binds pixels made at run time; null unbinds the property.
  void SetTexture(const std::string& property, std::shared_ptr<Texture> image) {
    if (!image) {
      textures_.erase(property);
      images_.erase(property);
      return;
    }
    textures_[property] = image->Name();
    images_[property] = std::move(image);
  }
  // Empty when the property has no texture.
  std::string GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
  }
  // The run-time pixels bound to the property, or null.
  std::shared_ptr<Texture> GetTextureImage(const std::string& property) const {
    auto it = images_.find(property);
    return it == images_.end() ? nullptr : it->second;
  }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  std::optional<float> GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
  }
  // Shader variants switched on by name, and the draw order (2000 opaque, 3000 transparent).
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  const std::map<std::string, std::string>& Textures() const { return textures_; }
  const std::map<std::string, float>& Floats() const { return floats_; }

  // The material asset at that path ("Assets/Package/Effect/Mat/M_Cloud") with its shader, colour
  // and numbers; every holder of the same path shares one instance while any holds it. Null, with
  // a warning, when missing or malformed.
  static std::shared_ptr<Material> Load(const std::string& assetPath);

private:
  std::string source_;
  std::shared_ptr<const Shader> shader_;
  Color color_ = Color::White();
  std::map<std::string, std::string> textures_;
  std::map<std::string, std::shared_ptr<Texture>> images_;
  std::map<std::string, float> floats_;
  std::set<std::string> keywords_;
  int renderQueue_ = 2000;
};

}  // namespace engine
