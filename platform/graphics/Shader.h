#pragma once
// Shaders as state: a name and, for the shaders that draw one texture into another on the CPU, a
// per-pixel function. Other shaders only a drawing back end runs.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Material;

// What a drawing shader sees at one pixel of the target.
struct ShaderPixel {
  float u = 0, v = 0;  // the pixel centre in the target, 0..1
  float source = 0;    // the source texture ("_MainTex") at (u, v), 0..255
  const Material* material = nullptr;
};

class Shader {
 public:
  using Kernel = std::function<float(const ShaderPixel&)>;

  Shader(std::string name, Kernel kernel) : name_(std::move(name)), kernel_(std::move(kernel)) {}
  const std::string& Name() const { return name_; }
  // Null for shaders that only a back end runs.
  const Kernel& PixelKernel() const { return kernel_; }

  // Registers (or replaces) a shader under its name.
  static std::shared_ptr<const Shader> Register(std::string name, Kernel kernel);
  // The registered shader, else a kernel-less one of that name; null for an empty name.
  static std::shared_ptr<const Shader> Find(const std::string& name);

 private:
  std::string name_;
  Kernel kernel_;
};

}  // namespace engine
