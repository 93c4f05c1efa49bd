#pragma once
// The shape a mesh renderer's mesh name stands for: parts of flat polygons with a colour each, read
// from "Package/Models/<name>.model" (format in Assets/README.md, section "Models"). "Cube", "Plane"
// and "Quad" are built in. Nothing draws headless; a window back end draws these.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct ModelFace {
  std::vector<int> corners;  // indices into the part's vertices, counter-clockwise seen from outside
  Vector3 normal;            // unit, outwards
};

struct ModelPart {
  Color color = Color::White();
  bool material = false;   // takes the renderer's material colour (times its own)
  bool twoSided = false;   // seen from both sides (boards, awnings); else its back faces are hidden
  bool overlay = false;    // lies on another part's face (windows): drawn after the model's other faces
  std::vector<Vector3> vertices;
  std::vector<ModelFace> faces;
};

class Model {
public:
  // How the scene orders it: flat ground first, then solids, then movers (riders, coins, parcels).
  enum class Draw { Ground, Solid, Top };

  Draw DrawOrder() const { return draw_; }
  const std::vector<ModelPart>& Parts() const { return parts_; }
  // Every part takes the material colour (the built-in shapes).
  bool AllMaterial() const;

  // Parses a model file; null with a reason naming the problem.
  static std::shared_ptr<const Model> Parse(const std::string& text, std::string* error);
  // A one-unit box centred on the origin, a one-unit plane on y = 0 facing up, a one-unit quad on
  // z = 0; null for other names.
  static std::shared_ptr<const Model> BuiltIn(const std::string& mesh);

private:
  Draw draw_ = Draw::Solid;
  std::vector<ModelPart> parts_;
};

// Models by mesh name, read once. An unknown name is drawn as the unit box, with one warning.
class ModelLibrary {
public:
  std::shared_ptr<const Model> Get(const std::string& mesh);
  static std::string PathOf(const std::string& mesh) { return "Assets/Package/Models/" + mesh + ".model"; }

private:
  std::map<std::string, std::shared_ptr<const Model>> models_;
};

}  // namespace engine
