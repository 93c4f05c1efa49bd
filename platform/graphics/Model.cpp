/*
 * Turns JSON text into models made of parts, each with vertices and flat faces, and supplies three
 * built-in shapes. Parse checks each piece before using it and stops at the first failed check, so
 * a half-built model is not returned. Face normals are computed from the corner order rather than
 * read. ModelLibrary::Get joins the steps: cache, built-in shape, asset file, then the cube as a
 * fallback.
 */
#include "platform/graphics/Model.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Applies to the sum over all parts of a model: parts of 40000 and 30000 vertices are refused
// together.
constexpr std::size_t kMaxVertices = 1 << 16;

// Writes out only after all three numbers pass. The finite check follows the conversion because a
// value such as 1e300 fits a double but not a float.
bool ReadVector(const json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  float v[3];
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    v[i] = j[i].get<float>();
    if (!std::isfinite(v[i])) return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool ReadColor(const json& j, Color& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  // Starts at opaque white, so a colour of three numbers gets alpha 1.
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    v[i] = j[i].get<float>();
    if (!std::isfinite(v[i])) return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// An absent key succeeds and leaves out at its default; only a key that is present and not a
// boolean fails.
bool ReadFlag(const json& part, const char* key, bool& out) {
  if (!part.contains(key)) return true;
  if (!part[key].is_boolean()) return false;
  out = part[key].get<bool>();
  return true;
}

// Newell's normal: sound for any planar polygon, whatever its first corners.
Vector3 NormalOf(const std::vector<Vector3>& v, const std::vector<int>& corners) {
  // Sums over the edges, with the modulo closing the loop. For the built-in plane, two edges each
  // add 1 to n.y and the rest stays 0, giving (0, 2, 0), normalised to (0, 1, 0). Reversing the
  // corners flips the normal.
  Vector3 n;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector3& a = v[corners[i]];
    const Vector3& b = v[corners[(i + 1) % corners.size()]];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n.Normalized();
}

// Builds a part for the built-in shapes. Face indices are not checked here, so the literal lists
// passed in must fit their vertices.
ModelPart Polygon(std::vector<Vector3> vertices, std::vector<std::vector<int>> faces, bool twoSided) {
  ModelPart p;
  p.material = true;
  p.twoSided = twoSided;
  p.vertices = std::move(vertices);
  // Normals read p.vertices because the parameter has already been moved from.
  for (auto& corners : faces) p.faces.push_back({corners, NormalOf(p.vertices, corners)});
  return p;
}

}  // namespace

// True for a model without parts, since no part contradicts it.
bool Model::AllMaterial() const {
  for (const auto& p : parts_)
    if (!p.material) return false;
  return true;
}

std::shared_ptr<const Model> Model::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const Model> {
    if (error) *error = why;
    return nullptr;
  };
  // The false argument turns off parse exceptions; malformed text gives a discarded value, tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  if (doc.value("format", std::string()) != "morvenfold-model") return fail("format is not \"morvenfold-model\"");
  if (!doc.contains("version") || doc["version"] != 1) return fail("version is not 1");
  auto model = std::make_shared<Model>();
  if (doc.contains("draw")) {
    // A value that is not a string becomes empty, matches no name and fails; leaving the key out
    // keeps the model's default.
    std::string d = doc["draw"].is_string() ? doc["draw"].get<std::string>() : std::string();
    if (d == "ground") model->draw_ = Draw::Ground;
    else if (d == "solid") model->draw_ = Draw::Solid;
    else if (d == "top") model->draw_ = Draw::Top;
    else return fail("draw must be \"ground\", \"solid\" or \"top\"");
  }
  if (!doc.contains("parts") || !doc["parts"].is_array()) return fail("parts must be an array");
  std::size_t total = 0;
  for (std::size_t i = 0; i < doc["parts"].size(); ++i) {
    const json& j = doc["parts"][i];
    const std::string where = "parts[" + std::to_string(i) + "]";
    if (!j.is_object()) return fail(where + " is not an object");
    ModelPart part;
    if (j.contains("color") && !ReadColor(j["color"], part.color)) return fail(where + ".color must be [r, g, b(, a)]");
    if (!ReadFlag(j, "material", part.material) || !ReadFlag(j, "twoSided", part.twoSided) ||
        !ReadFlag(j, "overlay", part.overlay))
      return fail(where + ": material, twoSided and overlay are true or false");
    if (!j.contains("vertices") || !j["vertices"].is_array()) return fail(where + ".vertices must be an array");
    for (const json& v : j["vertices"]) {
      Vector3 p;
      if (!ReadVector(v, p)) return fail(where + ".vertices: each is [x, y, z]");
      part.vertices.push_back(p);
    }
    total += part.vertices.size();
    if (total > kMaxVertices) return fail("more than " + std::to_string(kMaxVertices) + " vertices");
    if (!j.contains("faces") || !j["faces"].is_array()) return fail(where + ".faces must be an array");
    for (std::size_t f = 0; f < j["faces"].size(); ++f) {
      const json& face = j["faces"][f];
      const std::string at = where + ".faces[" + std::to_string(f) + "]";
      if (!face.is_array() || face.size() < 3) return fail(at + " needs at least three corners");
      ModelFace out;
      for (const json& c : face) {
        if (!c.is_number_integer()) return fail(at + ": corners are vertex indices");
        long long k = c.get<long long>();
        // Compared as long long before narrowing to int, so an oversized index cannot wrap into
        // range. Indices count within their own part, starting at 0.
        if (k < 0 || k >= static_cast<long long>(part.vertices.size()))
          return fail(at + ": vertex " + std::to_string(k) + " is out of range");
        out.corners.push_back(static_cast<int>(k));
      }
      out.normal = NormalOf(part.vertices, out.corners);
      part.faces.push_back(std::move(out));
    }
    model->parts_.push_back(std::move(part));
  }
  return model;
}

std::shared_ptr<const Model> Model::BuiltIn(const std::string& mesh) {
  // All three shapes are built once, on the first call for any name, and shared by every caller
  // after that.
  static const auto cube = [] {
    auto m = std::make_shared<Model>();
    std::vector<Vector3> v;
    // The loop order fixes the numbering the faces rely on: index = 4 for +x, plus 2 for +y, plus
    // 1 for +z. Vertex 6 is therefore (0.5, 0.5, -0.5).
    for (int x : {-1, 1})
      for (int y : {-1, 1})
        for (int z : {-1, 1}) v.push_back({0.5f * x, 0.5f * y, 0.5f * z});
    // Corners are ordered so that normals point outward: {4, 6, 7, 5} gives +x and {0, 1, 3, 2}
    // gives -x. The cube is one-sided, so a face listed the other way round would point inward.
    m->parts_.push_back(Polygon(std::move(v),
                                {{4, 6, 7, 5}, {0, 1, 3, 2}, {2, 3, 7, 6}, {0, 4, 5, 1}, {1, 5, 7, 3}, {0, 2, 6, 4}},
                                false));
    return m;
  }();
  static const auto plane = [] {
    auto m = std::make_shared<Model>();
    m->draw_ = Draw::Ground;
    m->parts_.push_back(
        Polygon({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}}, {{0, 1, 2, 3}}, true));
    return m;
  }();
  // Stands in the xy plane; its corner order gives the normal (0, 0, -1), and it is marked
  // two-sided.
  static const auto quad = [] {
    auto m = std::make_shared<Model>();
    m->parts_.push_back(
        Polygon({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {{0, 1, 2, 3}}, true));
    return m;
  }();
  if (mesh == "Cube") return cube;
  if (mesh == "Plane") return plane;
  if (mesh == "Quad") return quad;
  return nullptr;
}

std::shared_ptr<const Model> ModelLibrary::Get(const std::string& mesh) {
  auto it = models_.find(mesh);
  if (it != models_.end()) return it->second;
  std::shared_ptr<const Model> model = Model::BuiltIn(mesh);
  // An empty name skips the file lookup and its warning and quietly gets the cube.
  if (!model && !mesh.empty()) {
    std::string error;
    std::filesystem::path file = Assets::Global().Resolve(PathOf(mesh), AssetType::Any, &error);
    std::ifstream in(file, std::ios::binary);
    if (!file.empty() && in) {
      std::stringstream text;
      text << in.rdbuf();
      model = Model::Parse(text.str(), &error);
    } else if (error.empty()) {
      // Fills in a reason only when none was given, so the warning below does not end up without
      // one.
      error = "no such file";
    }
    if (!model) Log::Warning("Model " + PathOf(mesh) + ": " + error + "; drawn as a box");
  }
  // BuiltIn knows "Cube", so Get does not return null.
  if (!model) model = Model::BuiltIn("Cube");
  // The fallback is cached too: a missing or malformed model warns once per library, and a file
  // corrected later is not picked up by that library.
  models_[mesh] = model;
  return model;
}

}  // namespace engine
