// The window's mouse, wheel and keys reach the engine's input queue as the touches and keys a
// script gives: the left button is finger 0 in canvas pixels from the bottom left (bars removed),
// the wheel is a pinch of fingers 1 and 2 about the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>

#include "platform/window/SdlWindow.h"
#endif

using namespace engine;

#ifdef MORVENFOLD_WINDOW
// SDL's video and image libraries load helpers of their own that keep allocations past SDL_Quit
// and are unloaded by then, so the leak report cannot name them; the game's own objects are leak-
// checked by the other test executables.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class WindowInput : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Assets::Global().SetRoot(MORVENFOLD_SOURCE_DIR "/Assets");
    std::string error;
    ASSERT_TRUE(window.Open(1080, 1920, error)) << error;
    SDL_GetWindowSize(window.Handle(), &ww, &wh);
    id = SDL_GetWindowID(window.Handle());
    hook = input.Applied.Subscribe([this](const InputEvent& e) { applied.push_back(InputRecorder::Line(0, e)); });
  }
  void TearDown() override {
    input.Applied.Unsubscribe(hook);
    window.Close();
  }
  // A window point given as a share of the canvas (bars left and right of it when the window is wider).
  void Mouse(Uint32 type, float u, float v, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    float scale = std::min(ww / 1080.f, wh / 1920.f);
    int x = static_cast<int>((ww - 1080 * scale) / 2 + u * 1080 * scale), y = static_cast<int>((wh - 1920 * scale) / 2 + v * 1920 * scale);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.windowID = id;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.windowID = id;
    }
    SDL_PushEvent(&e);
  }
  void Frame() {
    window.PumpEvents(input);
    input.Dispatch();
  }

  SdlWindow window;
  Engine engine;
  InputSystem input{engine};
  std::vector<std::string> applied;
  SubscriptionId hook = 0;
  int ww = 0, wh = 0;
  Uint32 id = 0;
};

// "0.000000 touch 0 down 540.00 960.00" -> its numbers after the phase.
std::pair<float, float> Point(const std::string& line) {
  std::istringstream in(line);
  std::string t, cmd, finger, phase;
  float x = 0, y = 0;
  in >> t >> cmd >> finger >> phase >> x >> y;
  return {x, y};
}

}  // namespace

TEST_F(WindowInput, TheLeftButtonIsOneFingerInCanvasPixelsFromTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 0.25f, 0.75f);
  Frame();
  Mouse(SDL_MOUSEMOTION, 0.3f, 0.7f);
  Mouse(SDL_MOUSEMOTION, 0.5f, 0.5f);  // moves in one frame merge into one
  Frame();
  Mouse(SDL_MOUSEBUTTONUP, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(applied.size(), 3u) << ::testing::PrintToString(applied);
  EXPECT_NE(applied[0].find("touch 0 down"), std::string::npos);
  EXPECT_NE(applied[1].find("touch 0 move"), std::string::npos);
  EXPECT_NE(applied[2].find("touch 0 up"), std::string::npos);
  // A window pixel is more than a canvas pixel: allow for the rounding of the window point.
  const float slack = 2 * 1920.f / static_cast<float>(wh) + 1;
  auto [x0, y0] = Point(applied[0]);
  EXPECT_NEAR(x0, 270, slack);
  EXPECT_NEAR(y0, 480, slack);  // three quarters down the window is a quarter up the canvas
  auto [x1, y1] = Point(applied[1]);
  EXPECT_NEAR(x1, 540, slack);
  EXPECT_NEAR(y1, 960, slack);
}

TEST_F(WindowInput, TheWheelPinchesAboutThePointerAndKeysGoByName) {
  Mouse(SDL_MOUSEMOTION, 0.5f, 0.5f);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1;
  wheel.wheel.windowID = id;
  SDL_PushEvent(&wheel);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_h;
  key.key.windowID = id;
  SDL_PushEvent(&key);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(applied.size(), 7u) << ::testing::PrintToString(applied);
  auto line = [&](const std::string& what) {
    for (const auto& l : applied)
      if (l.find(what) != std::string::npos) return l;
    ADD_FAILURE() << "no '" << what << "' in " << ::testing::PrintToString(applied);
    return std::string();
  };
  line("key-down H");
  auto [ax, ay] = Point(line("touch 1 down"));
  auto [bx, by] = Point(line("touch 2 down"));
  auto [cx, cy] = Point(line("touch 1 up"));
  auto [dx, dy] = Point(line("touch 2 up"));
  const float slack = 2 * 1920.f / static_cast<float>(wh) + 1;
  EXPECT_NEAR((ax + bx) / 2, 540, slack);
  EXPECT_NEAR(ay, 960, slack);
  EXPECT_FLOAT_EQ(ay, by);
  // The fingers end 1.15 times as far apart as they began: zooming in, about the same point.
  EXPECT_NEAR((dx - cx) / (bx - ax), 1.15f, 0.01f);
  EXPECT_NEAR((cx + dx) / 2, (ax + bx) / 2, 0.5f);
  EXPECT_FLOAT_EQ(cy, dy);
}

TEST_F(WindowInput, PressesOnTheBarsBesideTheCanvasAreNoTouch) {
  // A window wider than the canvas's aspect has bars left and right.
  SDL_SetWindowSize(window.Handle(), wh, wh);
  SDL_GetWindowSize(window.Handle(), &ww, &wh);
  ASSERT_GT(ww * 1920, wh * 1080);
  Mouse(SDL_MOUSEBUTTONDOWN, -0.05f, 0.5f);
  Frame();
  Mouse(SDL_MOUSEBUTTONUP, -0.05f, 0.5f);
  Frame();
  EXPECT_TRUE(applied.empty()) << ::testing::PrintToString(applied);
}
#endif
