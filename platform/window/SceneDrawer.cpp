#include "platform/window/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {
namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Sun from above, a little from the front left, so the three visible sides of a box differ.
const Vector3 kLight = Vector3{-0.4f, 0.85f, -0.35f}.Normalized();

struct Shape {
  std::vector<std::array<Vector3, 4>> faces;  // corners counter-clockwise seen from outside
};

const Shape& Box() {
  static const Shape box = [] {
    Shape s;
    const float h = 0.5f;
    auto v = [&](float x, float y, float z) { return Vector3{x * h, y * h, z * h}; };
    s.faces = {{v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1)},     {v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1), v(-1, -1, -1)},
               {v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1)},     {v(-1, -1, 1), v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1)},
               {v(-1, -1, 1), v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1)},     {v(1, -1, -1), v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1)}};
    return s;
  }();
  return box;
}

// Ten units square on the ground plane, as the content's "Plane".
const Shape& Plane() {
  static const Shape plane{{{Vector3{-5, 0, -5}, Vector3{-5, 0, 5}, Vector3{5, 0, 5}, Vector3{5, 0, -5}}}};
  return plane;
}

// One unit square facing the camera's way, as the content's "Quad".
const Shape& QuadShape() {
  static const Shape quad{{{Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{0.5f, 0.5f, 0}, Vector3{-0.5f, 0.5f, 0}}}};
  return quad;
}

const Shape& ShapeOf(const std::string& mesh) {
  if (mesh == "Plane") return Plane();
  if (mesh == "Quad") return QuadShape();
  return Box();
}

// The town's materials are named without files ("M_Grass", "M_Town"): a colour that reads from the
// name, and for the shared town material one per model, so buildings of a kind look alike.
Color StandInColor(const std::string& material, const std::string& mesh) {
  auto has = [&](const char* word) { return material.find(word) != std::string::npos; };
  if (has("Grass")) return {0.42f, 0.68f, 0.33f, 1};
  if (has("Road")) return {0.33f, 0.34f, 0.38f, 1};
  if (has("Pavement")) return {0.74f, 0.72f, 0.66f, 1};
  if (has("Office")) return {0.55f, 0.66f, 0.8f, 1};
  std::string kind = mesh.substr(0, mesh.find('_'));
  std::uint32_t h = 2166136261u;
  for (char ch : material + "/" + (mesh == "Cube" ? mesh : kind) + mesh.substr(std::min(mesh.size(), kind.size())))
    h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
  auto channel = [&](int shift) { return 0.45f + 0.5f * static_cast<float>((h >> shift) & 0xff) / 255.f; };
  return {channel(0), channel(8), channel(16), 1};
}

}  // namespace

bool SceneDrawer::MaterialColor(const std::string& assetPath, Color& color) {
  auto it = materials_.find(assetPath);
  if (it != materials_.end()) {
    color = it->second.color;
    return it->second.found;
  }
  Known& known = materials_[assetPath];
  std::string error;
  std::filesystem::path file = Assets::Global().Resolve(assetPath, AssetType::Material, &error);
  std::error_code ec;
  std::ifstream in(file);
  if (!file.empty() && std::filesystem::is_regular_file(file, ec) && in) {
    known.found = true;
    Color c = Color::White();
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_object() && doc.contains("color") && doc["color"].is_array() && doc["color"].size() >= 3) {
      auto& a = doc["color"];
      auto at = [&](std::size_t i, float d) { return i < a.size() && a[i].is_number() ? a[i].get<float>() : d; };
      c = Color{at(0, 1), at(1, 1), at(2, 1), at(3, 1)};
    }
    known.color = c;
  }
  color = known.color;
  return known.found;
}

Color SceneDrawer::ColorOf(const Renderer& renderer, const std::string& mesh) {
  Color base;
  if (!MaterialColor(renderer.Material(), base)) base = StandInColor(renderer.Material(), mesh);
  Color tint = renderer.MaterialColor();
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

void SceneDrawer::Draw(const Engine& engine, const Camera& camera, float logicalHeight, DrawList& out) {
  faces_.clear();
  const Node* eye = camera.GetNode();
  const Vector3 eyePos = eye->Position(), forward = eye->Forward();
  const float nearPlane = camera.NearClipPlane(), farPlane = camera.FarClipPlane();

  auto add = [&](const Renderer& r, const std::string& mesh) {
    const Node* node = r.GetNode();
    if (!r.Enabled() || !camera.SeesLayer(node->Layer())) return;
    Color color = ColorOf(r, mesh);
    if (color.a <= 0.01f) return;
    const Matrix4x4 world = node->LocalToWorldMatrix();
    const Shape& shape = ShapeOf(mesh);
    // Planes and quads show both sides; a box hides its far sides behind the near ones.
    const bool twoSided = &shape != &Box();
    const Vector3 middle = world.MultiplyPoint3x4(Vector3{0, 0, 0});
    for (const auto& f : shape.faces) {
      Vector3 w[4];
      for (int i = 0; i < 4; ++i) w[i] = world.MultiplyPoint3x4(f[i]);
      Vector3 normal = Vector3::Cross(w[1] - w[0], w[3] - w[0]).Normalized();
      Vector3 center = (w[0] + w[1] + w[2] + w[3]) * 0.25f;
      if (!twoSided && Vector3::Dot(normal, center - middle) < 0) normal = normal * -1.f;
      Vector3 view = camera.Orthographic() ? forward : center - eyePos;
      float facing = Vector3::Dot(normal, view);
      if (facing > 0 && !twoSided) continue;
      if (facing > 0) normal = normal * -1.f;
      Face face{};
      face.corners = 4;
      float depth = 0;
      bool visible = true;
      for (int i = 0; i < 4; ++i) {
        Vector3 s = camera.WorldToScreenPoint(w[i]);
        if (s.z < nearPlane || s.z > farPlane) visible = false;
        depth += s.z;
        face.v[i].x = s.x;
        face.v[i].y = logicalHeight - s.y;
      }
      if (!visible) continue;
      float light = 0.55f + 0.45f * std::max(0.f, Vector3::Dot(normal, kLight));
      for (auto& v : face.v) {
        v.r = Byte(color.r * light);
        v.g = Byte(color.g * light);
        v.b = Byte(color.b * light);
        v.a = Byte(color.a);
      }
      face.depth = depth * 0.25f;
      faces_.push_back(face);
    }
  };
  for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) add(*r, r->Mesh());
  for (SkinnedMeshRenderer* r : engine.FindObjectsOfType<SkinnedMeshRenderer>()) add(*r, r->Mesh());

  std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  for (const Face& f : faces_) out.Quad(f.v[0], f.v[1], f.v[2], f.v[3]);
}

}  // namespace engine
