#include "platform/window/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/graphics/Texture.h"

namespace engine {
namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Sun from above, a little from the front left, so the three visible sides of a box differ.
const Vector3 kLight = Vector3{-0.4f, 0.85f, -0.35f}.Normalized();

// Cells a side of the cloud cover's grid: its alpha follows the mask between the cell corners.
constexpr int kCloudCells = 48;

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
  // A material made at run time from an asset (a road's, for its own textures) keeps the plain
  // white it was made with, the tint that leaves its textures as they are: it looks like its asset.
  const auto& shared = renderer.SharedMaterial();
  const bool plain = shared && shared->GetColor() == Color::White();
  const std::string& asset = shared ? shared->Source() : renderer.Material();
  if (shared && !plain) base = shared->GetColor();
  else if (!MaterialColor(asset, base)) base = StandInColor(asset, mesh);
  Color tint = renderer.MaterialColor();
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

// The camera's projection taken apart once a frame (the camera's own point mapping walks the
// hierarchy for every point).
struct SceneDrawer::View {
  const Camera* camera;
  Vector3 eye, forward;
  Quaternion toLocal;
  bool ortho;
  float sx, sy;  // local x, y to normalised device units (divided by z when in perspective)
  float pixelW, pixelH, nearPlane, farPlane, logicalHeight;

  explicit View(const Camera& c, float height) : camera(&c) {
    const Node* n = c.GetNode();
    eye = n->Position();
    forward = n->Forward();
    toLocal = Quaternion::Inverse(n->Rotation());
    ortho = c.Orthographic();
    if (ortho) {
      sx = 1.f / (c.OrthographicSize() * c.Aspect());
      sy = 1.f / c.OrthographicSize();
    } else {
      float t = std::tan(c.FieldOfView() * 0.5f * Mathf::Deg2Rad);
      sx = 1.f / (t * c.Aspect());
      sy = 1.f / t;
    }
    pixelW = static_cast<float>(c.PixelWidth());
    pixelH = static_cast<float>(c.PixelHeight());
    nearPlane = c.NearClipPlane();
    farPlane = c.FarClipPlane();
    logicalHeight = height;
  }
  // Logical pixels from the top left, and the distance along the view.
  Vector3 Project(Vector3 world) const {
    Vector3 l = toLocal * (world - eye);
    float nx = l.x * sx, ny = l.y * sy;
    if (!ortho) {
      float z = std::fabs(l.z) < 1e-6f ? 1e-6f : l.z;
      nx /= z;
      ny /= z;
    }
    return {(nx + 1) * 0.5f * pixelW, logicalHeight - (ny + 1) * 0.5f * pixelH, l.z};
  }
};

float SceneDrawer::Reach(const Model& model) {
  auto it = reach_.find(&model);
  if (it != reach_.end()) return it->second;
  float r = 0;
  for (const auto& part : model.Parts())
    for (const auto& v : part.vertices) r = std::max(r, v.Magnitude());
  return reach_[&model] = r;
}

void SceneDrawer::AddRenderer(const Renderer& r, const std::string& mesh, const View& view) {
  const Node* node = r.GetNode();
  if (!r.Enabled() || !view.camera->SeesLayer(node->Layer())) return;
  const Color material = ColorOf(r, mesh);
  const Color tint = r.MaterialColor();
  if (const auto& shared = r.SharedMaterial())
    if (auto mask = shared->GetTextureImage("_Maskmap")) return AddCloud(r, *mask, material, view);
  const std::shared_ptr<const Model> model = models_.Get(mesh);
  const Matrix4x4 world = node->LocalToWorldMatrix();
  const Vector3 middle = world.MultiplyPoint3x4(Vector3{0, 0, 0});
  const Vector3 centre = view.Project(middle);
  const float objectDepth = centre.z;
  {
    // The whole object off the view: nothing to transform.
    const float scale = std::max({world.MultiplyVector(Vector3{1, 0, 0}).Magnitude(), world.MultiplyVector(Vector3{0, 1, 0}).Magnitude(),
                                  world.MultiplyVector(Vector3{0, 0, 1}).Magnitude()});
    const float reach = Reach(*model) * scale;
    if (centre.z + reach < view.nearPlane || centre.z - reach > view.farPlane) return;
    if (centre.z > reach) {
      const float perUnit = 0.5f * std::max(view.sx * view.pixelW, view.sy * view.pixelH) / (view.ortho ? 1.f : centre.z - reach);
      const float r = reach * perUnit;
      if (centre.x + r < 0 || centre.x - r > view.pixelW || centre.y + r < 0 || centre.y - r > view.logicalHeight) return;
    }
  }
  int layer = model->DrawOrder() == Model::Draw::Ground ? 0 : model->DrawOrder() == Model::Draw::Top ? 2 : 1;
  // Road and pavement plates are boxes squashed flat: ground too.
  if (layer == 1 && mesh == "Cube") {
    float up = world.MultiplyVector(Vector3{0, 1, 0}).Magnitude();
    float across = std::min(world.MultiplyVector(Vector3{1, 0, 0}).Magnitude(), world.MultiplyVector(Vector3{0, 0, 1}).Magnitude());
    if (up < 0.25f && across > 1.f) layer = 0;
  }
  for (const ModelPart& part : model->Parts()) {
    Color c = part.material ? Color{part.color.r * material.r, part.color.g * material.g, part.color.b * material.b,
                                    part.color.a * material.a}
                            : Color{part.color.r * tint.r, part.color.g * tint.g, part.color.b * tint.b, part.color.a * tint.a};
    if (c.a <= 0.01f) continue;
    world_.resize(part.vertices.size());
    for (std::size_t i = 0; i < part.vertices.size(); ++i) world_[i] = world.MultiplyPoint3x4(part.vertices[i]);
    for (const ModelFace& f : part.faces) {
      const Vector3& a = world_[f.corners[0]];
      Vector3 normal = Vector3::Cross(world_[f.corners[1]] - a, world_[f.corners[2]] - a).Normalized();
      Vector3 toEye = view.ortho ? view.forward * -1.f : view.eye - a;
      float facing = Vector3::Dot(normal, toEye);
      if (facing < 0) {
        if (!part.twoSided) continue;
        normal = normal * -1.f;
      }
      Face face{layer, objectDepth, part.overlay ? 1 : 0, 0, static_cast<std::uint32_t>(corners_.size()),
                static_cast<std::uint32_t>(f.corners.size()), 0};
      float light = 0.55f + 0.45f * std::max(0.f, Vector3::Dot(normal, kLight));
      DrawVertex v{0, 0, Byte(c.r * light), Byte(c.g * light), Byte(c.b * light), Byte(c.a)};
      bool visible = true, left = true, right = true, above = true, below = true;
      for (int k : f.corners) {
        Vector3 s = view.Project(world_[k]);
        if (s.z < view.nearPlane || s.z > view.farPlane) visible = false;
        left = left && s.x < 0;
        right = right && s.x > view.pixelW;
        above = above && s.y < 0;
        below = below && s.y > view.logicalHeight;
        face.depth += s.z;
        v.x = s.x;
        v.y = s.y;
        corners_.push_back(v);
      }
      if (!visible || left || right || above || below) {
        corners_.resize(face.first);
        continue;
      }
      face.depth /= static_cast<float>(face.count);
      faces_.push_back(face);
    }
  }
}

void SceneDrawer::AddCloud(const Renderer& r, const Texture& mask, Color color, const View& view) {
  // A plane of one unit a side: u runs along local x, v along local z; 255 in the mask is cloud.
  const Matrix4x4 world = r.GetNode()->LocalToWorldMatrix();
  const float depth = view.Project(world.MultiplyPoint3x4(Vector3{0, 0, 0})).z;
  const int n = kCloudCells;
  std::vector<DrawVertex> grid(static_cast<std::size_t>(n + 1) * (n + 1));
  std::vector<bool> ok(grid.size());
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      Vector3 s = view.Project(world.MultiplyPoint3x4(Vector3{u - 0.5f, 0, v - 0.5f}));
      float cover = mask.Sample(u, v) / 255.f;
      std::size_t k = static_cast<std::size_t>(j) * (n + 1) + i;
      grid[k] = DrawVertex{s.x, s.y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a * cover * 0.9f)};
      ok[k] = s.z >= view.nearPlane && s.z <= view.farPlane;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      std::size_t k[4] = {static_cast<std::size_t>(j) * (n + 1) + i, static_cast<std::size_t>(j) * (n + 1) + i + 1,
                          static_cast<std::size_t>(j + 1) * (n + 1) + i + 1, static_cast<std::size_t>(j + 1) * (n + 1) + i};
      if (!ok[k[0]] || !ok[k[1]] || !ok[k[2]] || !ok[k[3]]) continue;
      if (grid[k[0]].a == 0 && grid[k[1]].a == 0 && grid[k[2]].a == 0 && grid[k[3]].a == 0) continue;
      Face face{3, depth, 0, depth, static_cast<std::uint32_t>(corners_.size()), 4, 0};
      for (std::size_t c : k) corners_.push_back(grid[c]);
      faces_.push_back(face);
    }
}

void SceneDrawer::AddSparks(const Node& node, float time, const View& view) {
  if (!view.camera->SeesLayer(node.Layer())) return;
  const Vector3 at = node.Position();
  const Vector3 centre = view.Project(at);
  if (centre.z < view.nearPlane || centre.z > view.farPlane) return;
  // Sparks a third of a unit across, whatever the distance.
  const Vector3 up = view.Project(at + view.camera->GetNode()->Up() * 0.35f);
  const float r = std::max(2.f, std::hypot(up.x - centre.x, up.y - centre.y));
  constexpr int kSparks = 6;
  for (int i = 0; i < kSparks; ++i) {
    // Each spark rises for a second from its own place on a ring, fading as it goes.
    float life = std::fmod(time + static_cast<float>(i) / kSparks, 1.f);
    float angle = 6.2831853f * static_cast<float>(i) / kSparks;
    Vector3 p = view.Project(at + Vector3{std::cos(angle) * 0.8f, life * 1.6f, std::sin(angle) * 0.8f});
    if (p.z < view.nearPlane) continue;
    std::uint8_t alpha = Byte(0.9f * (1.f - life));
    DrawVertex v{0, 0, 255, 226, 120, alpha};
    Face face{2, p.z, 0, p.z, static_cast<std::uint32_t>(corners_.size()), 4, 0};
    const float dx[4] = {0, r, 0, -r}, dy[4] = {-r, 0, r, 0};
    for (int k = 0; k < 4; ++k) {
      v.x = p.x + dx[k];
      v.y = p.y + dy[k];
      corners_.push_back(v);
    }
    faces_.push_back(face);
  }
}

SceneDrawer::Frame SceneDrawer::Gather(const Engine& engine) {
  Frame frame;
  // One walk over the engine's components for both kinds, meshes first as before.
  std::vector<std::pair<const Renderer*, const std::string*>> skinned;
  for (Renderer* r : engine.FindObjectsOfType<Renderer>())
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(r)) frame.renderers.emplace_back(r, &mesh->Mesh());
    else if (auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(r)) skinned.emplace_back(r, &skin->Mesh());
  frame.renderers.insert(frame.renderers.end(), skinned.begin(), skinned.end());
  for (ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>())
    if (p->IsPlaying()) frame.effects.push_back(p->GetNode());
  frame.time = engine.UnscaledTime();
  return frame;
}

namespace {

// Cuts a convex polygon to one side of a canvas edge (x or y at least or at most a limit), colours
// blended at the cuts; cut corners lie on the edge exactly.
void ClipAgainst(const std::vector<DrawVertex>& in, std::vector<DrawVertex>& out, bool alongX, bool atMost, float limit) {
  auto at = [alongX](const DrawVertex& v) { return alongX ? v.x : v.y; };
  auto inside = [&](const DrawVertex& v) { return atMost ? at(v) <= limit : at(v) >= limit; };
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % in.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      const float t = (at(a) - limit) / (at(a) - at(b));
      auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
      };
      DrawVertex cut{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
      (alongX ? cut.x : cut.y) = limit;
      out.push_back(cut);
    }
  }
}

// An opaque face of one colour with an upright top and bottom (the ground's plates seen from the
// town's camera) as a rectangle between two slanted strips: the software renderer visits every pixel
// of a triangle's bounding box, a rectangle it fills in place. False when the face is not of that kind.
bool AsRectangleAndStrips(const DrawVertex* c, std::size_t n, DrawList& out) {
  if (n != 4 || c[0].a != 255) return false;
  for (std::size_t i = 1; i < n; ++i)
    if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != 255) return false;
  auto flat = [&](std::size_t i) { return std::fabs(c[i].y - c[(i + 1) % 4].y) < 0.01f; };
  const std::size_t e = flat(0) && flat(2) ? 0 : flat(1) && flat(3) ? 1 : 4;
  if (e == 4) return false;
  const DrawVertex *t0 = &c[e], *t1 = &c[e + 1], *b0 = &c[(e + 2) % 4], *b1 = &c[(e + 3) % 4];
  if (t0->y > b0->y) {
    std::swap(t0, b0);
    std::swap(t1, b1);
  }
  const float top = t0->y, bottom = b0->y;
  const float topL = std::min(t0->x, t1->x), topR = std::max(t0->x, t1->x);
  const float bottomL = std::min(b0->x, b1->x), bottomR = std::max(b0->x, b1->x);
  const float left = std::max(topL, bottomL), right = std::min(topR, bottomR);
  // Narrow or short faces gain nothing.
  if (right - left < 16.f || bottom - top < 4.f) return false;
  auto at = [&](float x, float y) { return DrawVertex{x, y, c[0].r, c[0].g, c[0].b, 255}; };
  out.Quad(at(topL, top), at(left, top), at(left, bottom), at(bottomL, bottom));
  out.Quad(at(left, top), at(right, top), at(right, bottom), at(left, bottom));
  out.Quad(at(right, top), at(topR, top), at(bottomR, bottom), at(right, bottom));
  return true;
}

}  // namespace
void SceneDrawer::Draw(const Frame& frame, const Camera& camera, float logicalWidth, float logicalHeight, DrawList& out) {
  faces_.clear();
  corners_.clear();
  const View view(camera, logicalHeight);
  for (const auto& [r, mesh] : frame.renderers) AddRenderer(*r, *mesh, view);
  for (const Node* effect : frame.effects) AddSparks(*effect, frame.time, view);

  // Faces at one depth keep the order they were gathered in, so the same scene gives the same picture
  // every time: objects in one place in the objects' order, and a model's faces that lie in one plane
  // around one middle (a roof band's top over the block it caps) in the order of its parts, the later
  // on top. Their middles agree only to rounding, which differs with where the model stands.
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    faces_[i].order = static_cast<std::uint32_t>(i);
    faces_[i].depthKey = static_cast<std::int32_t>(std::lround(std::clamp(faces_[i].depth, -1e6f, 1e6f) * 1024.f));
  }
  std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.layer != 0 && a.objectDepth != b.objectDepth) return a.objectDepth > b.objectDepth;
    if (a.overlay != b.overlay) return a.overlay < b.overlay;
    if (a.depthKey != b.depthKey) return a.depthKey > b.depthKey;
    return a.order < b.order;
  });
  const float w = logicalWidth, h = logicalHeight;
  for (const Face& f : faces_) {
    const DrawVertex* c = &corners_[f.first];
    bool inside = true;
    for (std::uint32_t i = 0; i < f.count && inside; ++i) inside = c[i].x >= 0 && c[i].x <= w && c[i].y >= 0 && c[i].y <= h;
    if (!inside) {
      // Cut to the canvas: the software renderer visits every pixel of a triangle's bounding box, and
      // the ground's large faces reach far past the edges (one covering the canvas becomes a plain fill).
      clipped_.assign(c, c + f.count);
      ClipAgainst(clipped_, spare_, true, false, 0);
      ClipAgainst(spare_, clipped_, true, true, w);
      ClipAgainst(clipped_, spare_, false, false, 0);
      ClipAgainst(spare_, clipped_, false, true, h);
      if (AsRectangleAndStrips(clipped_.data(), clipped_.size(), out)) continue;
      for (std::size_t i = 1; i + 1 < clipped_.size(); ++i) out.Triangle(clipped_[0], clipped_[i], clipped_[i + 1]);
      continue;
    }
    if (AsRectangleAndStrips(c, f.count, out)) continue;
    for (std::uint32_t i = 1; i + 1 < f.count; ++i) out.Triangle(c[0], c[i], c[i + 1]);
  }
}

}  // namespace engine
