#pragma once
// Triangles in logical pixels (origin top left) with a colour per vertex, handed to the renderer
// in one batch.
#include <cstdint>
#include <vector>

namespace engine {

struct DrawVertex {
  float x = 0, y = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct DrawList {
  std::vector<DrawVertex> vertices;  // three per triangle

  void Clear() { vertices.clear(); }
  void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
  }
  // A quad of four corners in order around it.
  void Quad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

}  // namespace engine
