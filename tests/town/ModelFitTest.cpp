// The shapes the window draws agree with the colliders the game taps and collides with: a model on
// an object with a box collider fills that box, and a residential building's model is as tall as
// the building's collider says, whatever its look.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SceneConfig.h"
#include "foundation/SceneHelper.h"
#include "platform/graphics/Model.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads every listed scene plus SmallGame as plain JSON, without starting the engine, and compares
// mesh extents with collider numbers. Walk descends through the objects, gets a mesh's bounds from
// ModelBox and the collider's numbers from Component and V3, and adds each mismatch to one list
// per scene, so a single run names them all. Sizes are compared as written in the files:
// positions, rotations and scales of the objects are not applied.
const fs::path kAssets = fs::path(MORVENFOLD_SOURCE_DIR) / "Assets";

// A file that cannot be opened gives an empty string, not an error, so the parser that receives
// the text has to reject it.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts inside out so that the first vertex sets both corners. A model without vertices keeps min
// above max and cannot match a collider.
struct Box {
  engine::Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

// The model's extent; false when it has no file (and is not built in).
bool ModelBox(const std::string& mesh, Box& out) {
  std::shared_ptr<const engine::Model> model = engine::Model::BuiltIn(mesh);
  if (!model) {
    std::string error;
    model = engine::Model::Parse(Read(kAssets / "Package" / "Models" / (mesh + ".model")), &error);
  }
  // The parser's message is dropped here: Walk passes over an object whose model cannot be had and
  // does not count it as checked.
  if (!model) return false;
  for (const auto& part : model->Parts())
    for (const auto& v : part.vertices) {
      out.min = {std::min(out.min.x, v.x), std::min(out.min.y, v.y), std::min(out.min.z, v.z)};
      out.max = {std::max(out.max.x, v.x), std::max(out.max.y, v.y), std::max(out.max.z, v.z)};
    }
  return true;
}

// Returns the first component of that type, or null. The pointer leads into the scene document, so
// it is valid only while that document lives unchanged.
const json* Component(const json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const auto& c : node["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// The fallback stands in only for an absent key; a key that is present must hold three numbers.
engine::Vector3 V3(const json& c, const char* key, engine::Vector3 fallback) {
  if (!c.contains(key)) return fallback;
  const auto& a = c[key];
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

void Walk(const json& node, const json* parent, std::vector<std::string>& faults, int& checked) {
  const json* renderer = Component(node, "MeshRenderer");
  const std::string name = node.value("name", "");
  if (renderer) {
    const std::string mesh = renderer->value("mesh", "");
    Box box;
    const json* collider = Component(node, "BoxCollider");
    if (collider && ModelBox(mesh, box)) {
      const engine::Vector3 size = V3(*collider, "size", {1, 1, 1}), centre = V3(*collider, "center", {0, 0, 0});
      ++checked;
      for (int i = 0; i < 3; ++i) {
        const float lo = i == 0 ? box.min.x : i == 1 ? box.min.y : box.min.z;
        const float hi = i == 0 ? box.max.x : i == 1 ? box.max.y : box.max.z;
        const float s = i == 0 ? size.x : i == 1 ? size.y : size.z, c = i == 0 ? centre.x : i == 1 ? centre.y : centre.z;
        // The box reaches half its size to each side of its centre: centre y 1 with size y 2 must
        // meet a model spanning 0..2.
        if (!Near(lo, c - s / 2) || !Near(hi, c + s / 2))
          faults.push_back(fmt::format("{} ({}): the model spans {}..{} on axis {}, its collider {}..{}", name, mesh, lo,
                                       hi, i, c - s / 2, c + s / 2));
      }
    }
    // A residential building's model stands on the ground up to its collider's top.
    const json* home = parent ? Component(*parent, "BoxCollider") : nullptr;
    if (name == "Root_Minju" && home && ModelBox(mesh, box)) {
      ++checked;
      // Only the height matters here. With centre y 5 and size y 10 the top is 5 + 10 / 2 = 10.
      const float top = V3(*home, "center", {0, 0, 0}).y + V3(*home, "size", {1, 1, 1}).y / 2;
      if (!Near(box.min.y, 0) || !Near(box.max.y, top))
        faults.push_back(fmt::format("{} of {} ({}): the model stands {}..{}, the building 0..{}", name,
                                     parent->value("name", ""), mesh, box.min.y, box.max.y, top));
    }
  }
  if (node.contains("children"))
    for (const auto& child : node["children"]) Walk(child, &node, faults, checked);
}

TEST(ModelFit, ModelsFillTheirCollidersAndHousesAreAsTallAsTheirBuildings) {
  std::vector<std::string> scenes = SceneConfig::SceneList;
  scenes.push_back("SmallGame");
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    // ScenePath already begins with Assets/Scenes/, which kAssets supplies too, so the prefix is
    // cut off. Parsing without exceptions turns bad text into a value that fails the assertion
    // below.
    const json doc = json::parse(Read(kAssets / "Scenes" / (SceneHelper::ScenePath(scene).substr(std::string("Assets/Scenes/").size()) + ".scene")), nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("objects"));
    std::vector<std::string> faults;
    int checked = 0;
    for (const auto& root : doc["objects"]) Walk(root, nullptr, faults, checked);
    // Without this a scene in which nothing matched the checks would pass unnoticed.
    EXPECT_GT(checked, 0);
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
  }
}

}  // namespace
