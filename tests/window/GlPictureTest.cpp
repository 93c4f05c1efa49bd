// The town and the main screen drawn through SDL's OpenGL renderer look as its software renderer
// draws the same frame: region by region the same colours, and nearly every pixel within a few
// levels (the two rasterise triangle edges and place texts by slightly different rules).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>
#include <SDL_image.h>

#include "platform/window/SdlWindow.h"

namespace {

struct Frame {
  std::string renderer;  // the renderer SDL gave
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// One frame of the world in a window of the given size, through the named renderer.
Frame Draw(engine::Engine& engine, const char* renderer, int windowW, int windowH) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", renderer, 1);
  Frame f;
  engine::SdlWindow window;
  window.SetOpeningSize(windowW, windowH);
  std::string error;
  if (!window.Open(1080, 1920, error)) {
    ADD_FAILURE() << error;
    return f;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(SDL_GetRenderer(window.Handle()), &info) == 0 && info.name) f.renderer = info.name;
  window.DrawFrame(engine);
  EXPECT_TRUE(window.ReadPixels(f.w, f.h, f.rgba)) << SDL_GetError();
  window.Close();
  return f;
}

// Both frames and where they differ, as pictures in the temporary folder, for a failure's reader.
std::string Keep(const Frame& soft, const Frame& gl, const std::string& name) {
  Frame diff = soft;
  for (std::size_t i = 0; i + 3 < diff.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k)
      diff.rgba[i + k] = static_cast<std::uint8_t>(std::min(255, 4 * std::abs(soft.rgba[i + k] - gl.rgba[i + k])));
  const std::string base = (std::filesystem::temp_directory_path() / name).string();
  for (const auto& [f, suffix] : {std::pair{&soft, "-software.png"}, {&gl, "-opengl.png"}, {&diff, "-diff.png"}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(f->rgba.data()), f->w, f->h, 32, f->w * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (s) IMG_SavePNG(s, (base + suffix).c_str());
    SDL_FreeSurface(s);
  }
  return base + "-{software,opengl,diff}.png";
}

int Gap(const std::uint8_t* p, const std::uint8_t* q) {
  int most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c])));
  return most;
}

}  // namespace

class GlPicture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    engine::Log::SetStderr(false);
    world = new EndToEndWorld("gl_picture", 1.0f / 60);
    booted = world->Boot();
    if (booted) {
      world->BuildBranches(3);
      world->SignRestaurants(6);
      world->HireRiders(6);
      world->Simulate(8.0f);
    }
    engine::Log::SetStderr(true);
  }
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
  }
  static EndToEndWorld* world;
  static bool booted;
};
EndToEndWorld* GlPicture::world = nullptr;
bool GlPicture::booted = false;

TEST_F(GlPicture, TheTownAndTheMainScreenMatchTheSoftwareRenderersFrame) {
  ASSERT_TRUE(booted);
  // One to one; and smaller and wider than the canvas, so it is scaled down between bars (the
  // lists' clip rectangles and the letterbox go through the renderer's scale and viewport).
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{1080, 1920}, Case{600, 900}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const Frame soft = Draw(world->engine, "software", c.w, c.h);
    const Frame gl = Draw(world->engine, "opengl", c.w, c.h);
    ASSERT_EQ(soft.renderer, "software");
    if (gl.renderer != "opengl") GTEST_SKIP() << "no OpenGL renderer on SDL's offscreen driver here (got '" << gl.renderer << "')";
    ASSERT_EQ(gl.w, c.w);
    ASSERT_EQ(gl.h, c.h);
    ASSERT_EQ(soft.w, gl.w);
    ASSERT_EQ(soft.h, gl.h);

    // The frame is not one flat colour: there is something to compare.
    std::size_t unlike = 0;
    for (int y = 0; y < soft.h; y += 7)
      for (int x = 0; x < soft.w; x += 7) unlike += Gap(soft.At(x, y), soft.At(0, soft.h / 2)) > 40;
    EXPECT_GT(unlike, static_cast<std::size_t>(soft.w / 7 * soft.h / 7 / 10));

    // Cells of a 12 x 20 grid over the whole output, bars and corners included: each cell's mean
    // colour the same within a few levels.
    constexpr int kCols = 12, kRows = 20;
    int worst = 0, worstCol = 0, worstRow = 0;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        const int x0 = col * soft.w / kCols, x1 = (col + 1) * soft.w / kCols;
        const int y0 = row * soft.h / kRows, y1 = (row + 1) * soft.h / kRows;
        double sum[2][3] = {};
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k) {
              sum[0][k] += soft.At(x, y)[k];
              sum[1][k] += gl.At(x, y)[k];
            }
        const double n = static_cast<double>((x1 - x0) * (y1 - y0));
        for (int k = 0; k < 3; ++k) {
          const int gap = static_cast<int>(std::abs(sum[0][k] - sum[1][k]) / n + 0.5);
          if (gap > worst) {
            worst = gap;
            worstCol = col;
            worstRow = row;
          }
        }
      }
    EXPECT_LE(worst, 6) << "cell " << worstCol << ", " << worstRow << " of " << kCols << " x " << kRows;

    // Pixel by pixel: each like the other frame's pixel there or one beside it (edges fall a pixel
    // apart between the two rasterisers).
    std::size_t off = 0;
    for (int y = 0; y < soft.h; ++y)
      for (int x = 0; x < soft.w; ++x) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            const int nx = std::clamp(x + dx, 0, soft.w - 1), ny = std::clamp(y + dy, 0, soft.h - 1);
            near = Gap(soft.At(x, y), gl.At(nx, ny)) <= 24;
          }
        off += !near;
      }
    const double offShare = static_cast<double>(off) / (static_cast<double>(soft.w) * soft.h);
    EXPECT_LT(offShare, 0.01);
    if (HasFailure()) ADD_FAILURE() << "the frames: " << Keep(soft, gl, "gl_picture_" + std::to_string(c.w));
  }
}

#else
TEST(GlPicture, TheTownAndTheMainScreenMatchTheSoftwareRenderersFrame) { GTEST_SKIP() << "this build has no window back end"; }
#endif
