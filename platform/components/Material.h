#pragma once
// A material made at run time: the asset it was made from and the shader properties set on it.
// Renderers given one instance share it, so a property set later shows on all of them.
#include <map>
#include <optional>
#include <string>

namespace engine {

class Material {
public:
  explicit Material(std::string source) : source_(std::move(source)) {}

  // The material asset it was made from.
  const std::string& Source() const { return source_; }

  void SetTexture(const std::string& property, std::string assetPath) { textures_[property] = std::move(assetPath); }
  // Empty when the property has no texture.
  std::string GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
  }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  std::optional<float> GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
  }
  const std::map<std::string, std::string>& Textures() const { return textures_; }
  const std::map<std::string, float>& Floats() const { return floats_; }

private:
  std::string source_;
  std::map<std::string, std::string> textures_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
