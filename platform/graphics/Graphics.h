#pragma once
// Drawing one texture into another on the CPU.
#include "platform/components/Material.h"
#include "platform/graphics/Texture.h"

namespace engine {

struct Graphics {
  // Copies source into target, resampled to the target's size.
  static void Blit(const Texture& source, Texture& target);
  // Runs the material's shader over every pixel of the target with source as "_MainTex"; a shader
  // without a pixel function copies.
  static void Blit(const Texture& source, Texture& target, const Material& material);
};

}  // namespace engine
