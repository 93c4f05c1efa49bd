// The triangle batches reach the pixels as SDL's own blended triangles would draw them one by one,
// though opaque runs go unblended, upright rectangles become fills and what cannot show is dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/DrawList.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>

#include "platform/window/UiDrawer.h"

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;

// A canvas of its own with a software renderer over a patterned background, so blending shows.
struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = (x + y) % 2 ? 0xff204060u : 0xffc0a080u;
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~Canvas() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
};

DrawVertex V(float x, float y, std::uint8_t a = 255, std::uint8_t r = 250, std::uint8_t g = 30, std::uint8_t b = 90) {
  return {x, y, r, g, b, a};
}

// The greatest channel difference between two pixels.
int Difference(Uint32 p, Uint32 q) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
  return most;
}

struct Case {
  std::string name;
  std::vector<DrawVertex> triangles;
};

}  // namespace

TEST(SubmitTriangles, DrawsWhatSdlsBlendedTrianglesDraw) {
  const std::vector<Case> cases = [] {
    std::vector<Case> out;
    auto rect = [](float x0, float y0, float x1, float y1, std::uint8_t a) {
      DrawList l;
      l.Quad(V(x0, y0, a), V(x1, y0, a), V(x1, y1, a), V(x0, y1, a));
      return l.vertices;
    };
    out.push_back({"an opaque upright rectangle", rect(5, 6, 40, 30, 255)});
    out.push_back({"a translucent rectangle at half pixels", rect(5.5f, 6.5f, 40.5f, 30.5f, 120)});
    out.push_back({"a rectangle running off the canvas", rect(-20, -10, 30, 100, 255)});
    // Corners cut at the canvas's edges come out a hair apart.
    out.push_back({"a rectangle with corners a hair apart", [] {
                     DrawList l;
                     l.Quad(V(0.002f, 6.004f), V(64.003f, 6.001f), V(64.001f, 30.002f), V(0.003f, 30.004f));
                     return l.vertices;
                   }()});
    out.push_back({"a slanted opaque triangle", {V(3, 40, 255), V(60, 2, 255), V(50, 45, 255)}});
    out.push_back({"a translucent triangle", {V(3, 40, 90), V(60, 2, 90), V(50, 45, 90)}});
    // Opaque, translucent, opaque: the later ones still lie over the earlier ones.
    std::vector<DrawVertex> layered = rect(0, 0, 64, 48, 255);
    for (const auto& v : std::vector<DrawVertex>{V(10, 10, 140, 0, 200, 0), V(50, 10, 140, 0, 200, 0), V(30, 40, 140, 0, 200, 0),
                                                 V(20, 5, 255, 0, 0, 255), V(40, 5, 255, 0, 0, 255), V(30, 25, 255, 0, 0, 255)})
      layered.push_back(v);
    out.push_back({"layers of both kinds in order", layered});
    // A quad whose corners do not line up is two triangles, not a fill of its box.
    out.push_back({"a sheared quad", [] {
                     DrawList l;
                     l.Quad(V(10, 5), V(40, 5), V(50, 40), V(20, 40));
                     return l.vertices;
                   }()});
    out.push_back({"a quad of two colours", {V(5, 5, 255), V(40, 5, 255), V(40, 30, 255), V(5, 5, 255, 0, 0, 0), V(40, 30, 255, 0, 0, 0),
                                             V(5, 30, 255, 0, 0, 0)}});
    out.push_back({"triangles off the canvas, flat or invisible beside a real one",
                   {V(-30, 5), V(-10, 5), V(-20, 30), V(5, 5), V(20, 20), V(35, 35), V(5, 5, 0), V(60, 5, 0), V(30, 40, 0), V(8, 8),
                    V(30, 10), V(12, 30)}});
    return out;
  }();
  // One to one, and scaled to a smaller window as the canvas mostly is.
  for (float scale : {1.f, 0.5f, 0.37f})
  for (const Case& c : cases) {
    Canvas ours, plain;
    SDL_RenderSetScale(ours.renderer, scale, scale);
    SDL_RenderSetScale(plain.renderer, scale, scale);
    DrawList list;
    list.vertices = c.triangles;
    SubmitTriangles(ours.renderer, list);
    EXPECT_TRUE(list.vertices.empty()) << c.name;
    const std::string what = c.name + " at scale " + std::to_string(scale);
    std::vector<SDL_Vertex> v;
    for (const DrawVertex& d : c.triangles) v.push_back(SDL_Vertex{{d.x, d.y}, {d.r, d.g, d.b, d.a}, {0, 0}});
    // One triangle a call: SDL fills a pair making an exact rectangle with a rounding of its own.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) SDL_RenderGeometry(plain.renderer, nullptr, &v[i], 3, nullptr, 0);
    SDL_RenderFlush(ours.renderer);
    SDL_RenderFlush(plain.renderer);
    int differing = 0, worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Blending rounds a little differently along its two paths; a pixel covered or not differs a lot.
        const int d = Difference(ours.At(x, y), plain.At(x, y));
        worst = std::max(worst, d);
        differing += d > 3;
      }
    EXPECT_EQ(differing, 0) << what << ": worst channel difference " << worst;
    // The renderer's own state is as it was.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(ours.renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << what;
  }
}
#endif
