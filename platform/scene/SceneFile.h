#pragma once
// Scene and template files (our JSON schema, described in Assets/README.md): parsed and checked
// as a whole before anything is built, so a bad file builds nothing.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class Node;
class Scene;
class ComponentRegistry;
struct ComponentType;

struct ComponentDesc {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<std::pair<std::string, nlohmann::json>> fields;  // in file order
  std::string where;                                           // for messages
};

struct ObjectDesc {
  std::string name;
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

class SceneDocument {
public:
  enum class Kind { Scene, Template };

  // Parses and checks a file; on failure returns null and sets error to one line naming the file.
  static std::shared_ptr<const SceneDocument> Parse(const std::string& text, const std::string& file, Kind kind,
                                                    const ComponentRegistry& registry, std::string& error);

  const std::string& File() const { return file_; }
  Kind GetKind() const { return kind_; }
  const std::vector<ObjectDesc>& Roots() const { return roots_; }

  struct BuildOptions {
    Node* parent = nullptr;           // templates: under this object, else roots of the scene
    bool worldPositionStays = false;  // with a parent: the file's pose as a world pose
    bool placeRoots = false;          // then put the roots at this world pose
    Vector3 position;
    Quaternion rotation;
    std::string rootSuffix;  // appended to the roots' names ("(Clone)")
  };

  // Builds the file's objects into a scene. Awake and OnEnable of the new components run after the
  // whole tree is built and placed, with every field set.
  std::vector<Node*> Build(Engine& engine, Scene* scene, const BuildOptions& options) const;
  std::vector<Node*> Build(Engine& engine, Scene* scene) const { return Build(engine, scene, BuildOptions{}); }

private:
  std::string file_;
  Kind kind_ = Kind::Scene;
  std::vector<ObjectDesc> roots_;
};

}  // namespace engine
