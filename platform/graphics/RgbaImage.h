#pragma once
// A picture of 8-bit RGBA pixels, rows from the top; what a video frame gives to the canvas image.
#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace engine
