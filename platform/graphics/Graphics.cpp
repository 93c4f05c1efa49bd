/*
 * Keeps shaders in a registry by name and runs a shader's pixel function over a texture on the
 * CPU. Blit takes the kernel from the material's shader and falls back to a plain copy when there
 * is none.
 */
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/graphics/Shader.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Shader>>& Shaders() {
  static std::map<std::string, std::shared_ptr<const Shader>> shaders;
  return shaders;
}
}  // namespace

std::shared_ptr<const Shader> Shader::Register(std::string name, Kernel kernel) {
  // name is copied here because the next line moves it into the map key.
  auto shader = std::make_shared<const Shader>(name, std::move(kernel));
  Shaders()[std::move(name)] = shader;
  return shader;
}

std::shared_ptr<const Shader> Shader::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = Shaders().find(name);
  if (it != Shaders().end()) return it->second;
  return std::make_shared<const Shader>(name, nullptr);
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
      // Samples at pixel centres: a target 4 wide gives u = 0.125, 0.375, 0.625, 0.875.
      p.u = (x + 0.5f) / w;
      p.v = (y + 0.5f) / h;
      p.source = source.Sample(p.u, p.v);
      // Clamping before rounding keeps the result within a byte: 300 becomes 255.
      target.SetPixel(x, y, static_cast<std::uint8_t>(std::lround(std::clamp(kernel(p), 0.0f, 255.0f))));
    }
}

}  // namespace engine
