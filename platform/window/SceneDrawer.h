#pragma once
// The 3-D view of each camera: objects with a mesh renderer drawn as their mesh's shape (a box,
// or a plane or quad for those meshes) through the camera, flat-shaded in their material's colour,
// far faces first.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/DrawList.h"

namespace engine {

class Camera;
class Engine;
class Renderer;

class SceneDrawer {
public:
  // Appends the triangles the camera sees; the logical height flips y to the top-left origin.
  void Draw(const Engine& engine, const Camera& camera, float logicalHeight, DrawList& out);

  // The base colour of a material asset (white when it names none); false when there is no such
  // asset. Cached.
  bool MaterialColor(const std::string& assetPath, Color& color);

private:
  struct Face {
    float depth;
    DrawVertex v[4];
    int corners;
  };
  struct Known {
    bool found = false;
    Color color = Color::White();
  };
  Color ColorOf(const Renderer& renderer, const std::string& mesh);
  std::map<std::string, Known> materials_;
  std::vector<Face> faces_;
};

}  // namespace engine
