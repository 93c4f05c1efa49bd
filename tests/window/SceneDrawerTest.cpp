// The scene's faces reach the canvas whole: cut at its edges and split into fills and strips for the
// software renderer, a face still covers its inside without seams and nothing beyond it, at the
// canvas's own size and scaled to smaller windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/components/Camera.h"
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
