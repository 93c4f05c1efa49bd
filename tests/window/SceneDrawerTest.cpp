// The scene's faces reach the canvas whole: cut at its edges and split into fills and strips for the
// software renderer, a face still covers its inside without seams and nothing beyond it, at the
// canvas's own size and scaled to smaller windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/components/Material.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Screen.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>

#include "platform/window/SceneDrawer.h"
#include "platform/window/UiDrawer.h"

using namespace engine;

namespace {

constexpr int kW = 200, kH = 300;

struct Point {
  float x, y;
};

// How far a point lies inside a convex polygon (negative outside), in canvas pixels.
float Inside(const std::vector<Point>& poly, float x, float y) {
  float depth = 1e9f, sign = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], b = poly[(i + 1) % poly.size()];
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    if (len < 1e-4f) continue;
    const float d = (ex * (y - a.y) - ey * (x - a.x)) / len;
    if (sign == 0) {
      // The winding follows the first corner not on this edge.
      const Point c = poly[(i + 2) % poly.size()];
      sign = (ex * (c.y - a.y) - ey * (c.x - a.x)) > 0 ? 1.f : -1.f;
    }
    depth = std::min(depth, d * sign);
  }
  return depth;
}

}  // namespace

TEST(SceneDrawer, FacesCutAndSplitForTheRendererCoverTheirInsideAndNothingElse) {
  Screen::SetSize(kW, kH);
  Engine engine;
  Node* eye = engine.CreateNode("Main Camera");
  eye->SetTag("MainCamera");
  eye->SetPosition({0, 8, -9});
  eye->SetRotation(Quaternion::Euler(40, 0, 0));
  Camera* camera = eye->AddComponent<Camera>();
  struct Plate {
    Vector3 at, size;
  };
  // A plate reaching past every edge of the view, one wholly inside it, and one cut by the left edge;
  // each later one over the ones before.
  const std::vector<Plate> plates = {{{0, 0, 12}, {80, 1, 40}}, {{0.5f, 0.01f, 1}, {5, 1, 3}}, {{-7, 0.02f, -1}, {6, 1, 2.5f}}};
  std::vector<Color> tints = {{0.2f, 0.7f, 0.3f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1}};
  for (std::size_t i = 0; i < plates.size(); ++i) {
    Node* n = engine.CreateNode("Plate" + std::to_string(i));
    n->SetPosition(plates[i].at);
    n->SetLocalScale(plates[i].size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh("Plane");
    r->SetMaterialColor(tints[i]);
  }
  // Where each plate's corners land on the canvas (origin top left).
  std::vector<std::vector<Point>> outlines;
  for (const Plate& p : plates) {
    std::vector<Point> poly;
    for (Vector3 corner : {Vector3{-0.5f, 0, -0.5f}, Vector3{0.5f, 0, -0.5f}, Vector3{0.5f, 0, 0.5f}, Vector3{-0.5f, 0, 0.5f}}) {
      Vector3 s = camera->WorldToScreenPoint(p.at + Vector3{corner.x * p.size.x, 0, corner.z * p.size.z});
      poly.push_back({s.x, kH - s.y});
    }
    outlines.push_back(poly);
  }
  ASSERT_GT(Inside(outlines[1], outlines[1][0].x * 0.5f + outlines[1][2].x * 0.5f, outlines[1][0].y * 0.5f + outlines[1][2].y * 0.5f), 10.f);

  SceneDrawer drawer;
  for (float scale : {1.f, 0.5f, 0.37f}) {
    const int w = static_cast<int>(std::ceil(kW * scale)), h = static_cast<int>(std::ceil(kH * scale));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff000000u);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetScale(renderer, scale, scale);
    DrawList list;
    drawer.Draw(SceneDrawer::Gather(engine), *camera, kW, kH, list);
    for (const DrawVertex& v : list.vertices) {
      EXPECT_GE(v.x, 0.f);
      EXPECT_LE(v.x, static_cast<float>(kW));
      EXPECT_GE(v.y, 0.f);
      EXPECT_LE(v.y, static_cast<float>(kH));
    }
    SubmitTriangles(renderer, list);
    SDL_RenderFlush(renderer);
    auto at = [&](int x, int y) { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; };
    // Each pixel's plate: the topmost that surely holds it, or none near an edge.
    const float margin = 1.5f / scale;
    std::vector<int> expected(static_cast<std::size_t>(w) * h, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float lx = (static_cast<float>(x) + 0.5f) / scale, ly = (static_cast<float>(y) + 0.5f) / scale;
        int expect = -1;
        bool unsure = false;
        for (std::size_t i = 0; i < outlines.size(); ++i) {
          const float d = Inside(outlines[i], lx, ly);
          if (d > margin) expect = static_cast<int>(i), unsure = false;
          else if (d > -margin) unsure = true;
        }
        if (!unsure) expected[static_cast<std::size_t>(y) * w + x] = expect;
      }
    // A plate's colour is the one its first sure pixel shows; every other sure pixel must agree.
    std::vector<Uint32> colours(outlines.size(), 0);
    std::vector<bool> seen(outlines.size(), false);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int e = expected[static_cast<std::size_t>(y) * w + x];
        if (e < 0) continue;
        const auto i = static_cast<std::size_t>(e);
        if (!seen[i]) {
          seen[i] = true;
          colours[i] = at(x, y);
        } else if (at(x, y) != colours[i]) {
          if (!wrong) first = std::to_string(x) + "," + std::to_string(y) + " should be plate " + std::to_string(e);
          ++wrong;
        }
      }
    for (std::size_t i = 0; i < outlines.size(); ++i) EXPECT_TRUE(seen[i]) << "plate " << i << " at scale " << scale;
    EXPECT_NE(colours[0], 0xff000000u);
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_EQ(wrong, 0) << "at scale " << scale << ", first " << first;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}
#endif

#ifdef MORVENFOLD_WINDOW
namespace {

// The colours of a draw list's triangles in drawing order, runs of one colour counted once.
std::vector<std::uint32_t> ColourRuns(const DrawList& list) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < list.vertices.size(); i += 3) {
    const DrawVertex& v = list.vertices[i];
    const std::uint32_t c = (static_cast<std::uint32_t>(v.r) << 24) | (v.g << 16) | (v.b << 8) | v.a;
    if (out.empty() || out.back() != c) out.push_back(c);
  }
  return out;
}

struct Overhead {
  Engine engine;
  Camera* camera = nullptr;
  Overhead() {
    Screen::SetSize(kW, kH);
    Node* eye = engine.CreateNode("Main Camera");
    eye->SetTag("MainCamera");
    eye->SetPosition({0, 10, 0});
    eye->SetRotation(Quaternion::Euler(90, 0, 0));
    camera = eye->AddComponent<Camera>();
  }
  MeshRenderer* Plate(const std::string& name, Vector3 at) {
    Node* n = engine.CreateNode(name);
    n->SetPosition(at);
    n->SetLocalScale({2, 1, 2});
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh("Plane");
    return r;
  }
};

}  // namespace

TEST(SceneDrawer, FacesAtOneDepthAreDrawnInTheObjectsOrderEveryTime) {
  Overhead world;
  // Plates in one place: nothing but their order tells them apart, and a sort that does not keep
  // it shuffles them once there are more than a handful.
  constexpr int kPlates = 40;
  for (int i = 0; i < kPlates; ++i)
    world.Plate("Plate" + std::to_string(i), {0, 0, 0})->SetMaterialColor({static_cast<float>(i) / kPlates, 0.5f, 0.2f, 1});
  SceneDrawer drawer;
  std::vector<std::uint32_t> first;
  for (int run = 0; run < 3; ++run) {
    DrawList list;
    drawer.Draw(SceneDrawer::Gather(world.engine), *world.camera, kW, kH, list);
    const std::vector<std::uint32_t> runs = ColourRuns(list);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kPlates));
    // Created first, drawn first: the last plate is on top.
    for (int i = 1; i < kPlates; ++i) EXPECT_LT(runs[i - 1] >> 24, runs[i] >> 24) << "plate " << i;
    if (run == 0) first = runs;
    EXPECT_EQ(runs, first);
  }
}

TEST(SceneDrawer, AMaterialMadeAtRunTimeLooksLikeItsAssetUnlessGivenAColour) {
  // A road's material is made at run time from the road asset, for its textures.
  struct Case {
    const char* name;
    bool runTime;
    bool coloured;
  };
  const Case cases[] = {{"the asset itself", false, false}, {"made from it", true, false}, {"made from it and coloured", true, true}};
  const Color red{0.9f, 0.1f, 0.1f, 1};
  std::vector<std::uint32_t> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Overhead world;
    MeshRenderer* r = world.Plate("Road", {0, 0, 0});
    r->SetMaterial("RoadMaterial/M_RoadBase");
    if (c.runTime) {
      auto made = std::make_shared<engine::Material>("Assets/Package/RoadMaterial/M_RoadBase");
      made->SetTexture("_road", "RoadMaterial/NewRoadPixel/road_tex1.png");
      if (c.coloured) made->SetColor(red);
      r->SetSharedMaterial(made);
    }
    SceneDrawer drawer;
    DrawList list;
    drawer.Draw(SceneDrawer::Gather(world.engine), *world.camera, kW, kH, list);
    const std::vector<std::uint32_t> runs = ColourRuns(list);
    ASSERT_EQ(runs.size(), 1u);
    seen.push_back(runs[0]);
  }
  auto channel = [](std::uint32_t c, int k) { return (c >> (24 - 8 * k)) & 0xff; };
  EXPECT_FALSE(channel(seen[0], 0) == channel(seen[0], 1) && channel(seen[0], 1) == channel(seen[0], 2))
      << "the road asset is drawn grey or white";
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_NE(seen[2], seen[0]);
  EXPECT_GT(channel(seen[2], 0), 2 * channel(seen[2], 1)) << "the given colour is red";
}
#endif

#ifdef MORVENFOLD_WINDOW
TEST(SceneDrawer, ARoofBandShowsOverTheBlockItCapsWhereverTheBuildingStands) {
  // The branch's blue band caps its block: their tops lie in one plane about one middle, and only
  // rounding, which changes with the building's place and turn, tells their depths apart.
  Assets::Global().SetRoot(MORVENFOLD_SOURCE_DIR "/Assets");
  struct Placement {
    Vector3 at;
    float yaw;
  };
  const Placement placements[] = {{{0, 0, 0}, 0},      {{1.37f, 0, 0.61f}, 0},  {{-2.9f, 0, 1.3f}, 180},
                                  {{0.7f, 0, -1.1f}, 90}, {{-1.3f, 0, 2.2f}, 270}, {{2.45f, 0, 0.35f}, 37}};
  auto grey = std::make_shared<engine::Material>("M_Test");
  grey->SetColor({0.8f, 0.8f, 0.8f, 1});
  for (const Placement& p : placements) {
    SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.z << " turned " << p.yaw);
    Overhead world;
    Node* eye = world.camera->GetNode();
    eye->SetPosition({0, 20, -16});
    eye->SetRotation(Quaternion::Euler(45, 0, 0));
    MeshRenderer* r = world.Plate("区域1", p.at);
    r->GetNode()->SetLocalScale({1, 1, 1});
    r->GetNode()->SetRotation(Quaternion::Euler(0, p.yaw, 0));
    r->SetMesh("Branch_1");
    r->SetSharedMaterial(grey);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SceneDrawer drawer;
    DrawList list;
    drawer.Draw(SceneDrawer::Gather(world.engine), *world.camera, kW, kH, list);
    SubmitTriangles(renderer, list);
    SDL_RenderFlush(renderer);
    const Vector3 top = world.camera->WorldToScreenPoint(p.at + Vector3{0, 5.4f, 0});
    const int x = static_cast<int>(top.x), y = kH - 1 - static_cast<int>(top.y);
    ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH);
    Uint8 red = 0, green = 0, blue = 0;
    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &red, &green, &blue);
    // The band is blue (0.2, 0.45, 0.85), the block it caps near white.
    EXPECT_LT(red, 80) << "the block's top shows through the band";
    EXPECT_GT(blue, 2 * red);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}
#endif
