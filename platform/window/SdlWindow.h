#pragma once
// The window back end on SDL2: one resizable portrait window showing the logical canvas scaled to
// fit with its aspect kept; the left button is one finger, the wheel and a right-button drag (or two
// fingers on a touch screen) pinch, keys go to the engine by name; each frame draws the cameras'
// scenes, then the UI, then the developer panel when it is shown. Everything the player does goes
// into the engine's input queue as touches and keys, the events a scripted run gives too.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/app/DisplayBackend.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/window/DrawList.h"
#include "platform/window/SceneDrawer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class DevPanel;
class TextCache;
class UiDrawer;

class SdlWindow final : public DisplayBackend {
public:
  SdlWindow();
  ~SdlWindow() override;

  // The window's size in pixels when it opens; without it, nine tenths of the display's height with
  // the canvas's aspect. A GL drawable on SDL's offscreen driver keeps the size it opened with.
  void SetOpeningSize(int width, int height) {
    openingW_ = width;
    openingH_ = height;
  }
  bool Open(int logicalWidth, int logicalHeight, std::string& error) override;
  bool PumpEvents(InputSystem& input) override;
  void DrawFrame(Engine& engine) override;
  void Present() override;
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
  bool SaveScreenshot(const std::string& file, std::string& error) override;
  void Close() override;
  void SetOverlay(GuiOverlay overlay) override;
  SDL_Window* Handle() const { return window_; }

private:
  // Finger ids: 0 the mouse, 1 and 2 a wheel's or the right button's pinch, 3 on a touch screen's.
  static constexpr int kPinchA = 1, kPinchB = 2, kFirstScreenFinger = 3, kLastFinger = 9;
  void PinchTo(InputSystem& input, TouchPhase phase, Vector2 centre, float factor);
  void StepWheelPinch(InputSystem& input);
  void Move(int finger, Vector2 at) { pendingMoves_[finger] = at; }

  // Window point (SDL's logical coordinates, origin top left) to a screen point (origin bottom left).
  Vector2 ToScreen(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<DevPanel> panel_;
  GuiOverlay overlay_;
  SceneDrawer scene_;
  DrawList list_;
  int width_ = 0, height_ = 0;
  int openingW_ = 0, openingH_ = 0;
  bool drawn_ = false;
  Vector2 mouse_;                               // last pointer point, canvas pixels from the bottom left
  std::map<int, Vector2> fingers_;              // fingers down and where the game last saw them
  std::map<int, Vector2> pendingMoves_;         // the queue takes one change a finger a frame
  std::map<std::int64_t, int> screenFingers_;   // touch-screen finger to our finger id
  // A pinch the wheel asked for: fingers down, spread (or closed), up, one frame each.
  float wheelFactor_ = 1;
  Vector2 wheelCentre_;
  int wheelStep_ = -1;
  float wheelStroke_ = 1;
  // A pinch held with the right button: dragging up spreads the fingers.
  bool rightPinch_ = false;
  Vector2 rightCentre_;
  float rightStartY_ = 0;
  bool sdlStarted_ = false, ttfStarted_ = false, imageStarted_ = false;
};

}  // namespace engine
