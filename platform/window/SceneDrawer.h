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
  // What a frame draws, gathered once for all its cameras; valid for that frame only.
  struct Frame {
    std::vector<std::pair<const Renderer*, const std::string*>> renderers;  // with their mesh names
    std::vector<const Node*> effects;                                       // playing particle systems
    float time = 0;
  };
  static Frame Gather(const Engine& engine);

  // Appends the triangles the camera sees, cut to the canvas (logical pixels, origin top left).
  void Draw(const Frame& frame, const Camera& camera, float logicalWidth, float logicalHeight, DrawList& out);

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
    std::uint32_t order = 0;     // place in gathering order: the objects' order, then their faces'
    std::int32_t depthKey = 0;   // the face's middle to about a thousandth of a unit, for ordering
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
  std::vector<DrawVertex> clipped_, spare_;
};

}  // namespace engine
