#pragma once
// The 3-D view of each camera: objects with a mesh renderer drawn as their model's shape (see
// platform/graphics/Model.h) through the camera, flat-shaded in their parts' and material's colours.
// Painter's order in three layers: flat ground first, then solid objects far to near (each one's own
// faces far to near, window panes last), then movers (riders, coins, parcels) and the cloud cover
// drawn from its live mask.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Model.h"
#include "platform/window/DrawList.h"

namespace engine {

class Camera;
class Engine;
class Node;
class Renderer;
class Texture;

class SceneDrawer {
public:
  // Appends the triangles the camera sees; the logical height flips y to the top-left origin.
  void Draw(const Engine& engine, const Camera& camera, float logicalHeight, DrawList& out);

  // The base colour of a material asset (white when it names none); false when there is no such
  // asset. Cached.
  bool MaterialColor(const std::string& assetPath, Color& color);
  ModelLibrary& Models() { return models_; }

private:
  struct Face {
    int layer;          // 0 ground, 1 solid, 2 movers, 3 cloud
    float objectDepth;  // the object's middle, for ordering objects
    int overlay;        // 1 for panes on another face
    float depth;        // the face's middle
    std::uint32_t first, count;  // corners in corners_
  };
  struct Known {
    bool found = false;
    Color color = Color::White();
  };
  struct View;
  Color ColorOf(const Renderer& renderer, const std::string& mesh);
  void AddRenderer(const Renderer& r, const std::string& mesh, const View& view);
  void AddCloud(const Renderer& r, const Texture& mask, Color color, const View& view);
  // A playing effect as a few sparks rising about its object, turned to the camera.
  void AddSparks(const Node& node, float time, const View& view);

  // How far a model reaches from its origin, for skipping objects the camera cannot see.
  float Reach(const Model& model);
  std::map<std::string, Known> materials_;
  std::map<const Model*, float> reach_;
  ModelLibrary models_;
  std::vector<Face> faces_;
  std::vector<DrawVertex> corners_;
  std::vector<Vector3> world_;
};

}  // namespace engine
