#pragma once
// Shaders and materials as state. A shader is a name and, for the shaders that draw one texture
// into another on the CPU, a per-pixel function; a material is a shader with named texture and
// number properties. Materials are read from ".mat" assets (schema in Assets/README.md).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/graphics/Texture.h"

namespace engine {

class Material;

// What a drawing shader sees at one pixel of the target.
struct ShaderPixel {
  float u = 0, v = 0;   // the pixel centre in the target, 0..1
  float source = 0;     // the source texture ("_MainTex") at (u, v), 0..255
  const Material* material = nullptr;
};

class Shader {
 public:
  using Kernel = std::function<float(const ShaderPixel&)>;

  Shader(std::string name, Kernel kernel) : name_(std::move(name)), kernel_(std::move(kernel)) {}
  const std::string& Name() const { return name_; }
  // Null for shaders that only a drawing back end runs.
  const Kernel& PixelKernel() const { return kernel_; }

  // Registers (or replaces) a shader under its name.
  static std::shared_ptr<const Shader> Register(std::string name, Kernel kernel);
  // The registered shader, else a kernel-less one of that name; null for an empty name.
  static std::shared_ptr<const Shader> Find(const std::string& name);

 private:
  std::string name_;
  Kernel kernel_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  // The bound texture, or null.
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

  // The material asset at that path ("Assets/Package/Effect/Mat/M_Cloud"); every holder of the same
  // path shares one instance while any holds it. Null, with a warning, when missing or malformed.
  static std::shared_ptr<Material> Load(const std::string& assetPath);

 private:
  std::string name_;
  std::shared_ptr<const Shader> shader_;
  Color color_ = Color::White();
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, float> floats_;
};

// Drawing one texture into another.
struct Graphics {
  // Copies source into target, resampled to the target's size.
  static void Blit(const Texture& source, Texture& target);
  // Runs the material's shader over every pixel of the target with source as "_MainTex"; a shader
  // without a pixel function copies.
  static void Blit(const Texture& source, Texture& target, const Material& material);
};

}  // namespace engine
