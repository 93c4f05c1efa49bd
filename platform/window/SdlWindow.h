#pragma once
// The window back end on SDL2: one resizable portrait window showing the logical canvas scaled to
// fit with its aspect kept; the left button is one finger, the wheel pinches, keys go to the
// engine by name; each frame draws the cameras' scenes, then the UI.
#include <memory>
#include <optional>

#include "platform/app/DisplayBackend.h"
#include "platform/core/Math.h"
#include "platform/window/DrawList.h"
#include "platform/window/SceneDrawer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class TextCache;
class UiDrawer;

class SdlWindow final : public DisplayBackend {
public:
  SdlWindow();
  ~SdlWindow() override;

  bool Open(int logicalWidth, int logicalHeight, std::string& error) override;
  bool PumpEvents(InputSystem& input) override;
  void DrawFrame(Engine& engine) override;
  void Present() override;
  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
  bool SaveScreenshot(const std::string& file, std::string& error) override;
  void Close() override;

private:
  // Window point (SDL's logical coordinates, origin top left) to a screen point (origin bottom left).
  Vector2 ToScreen(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<UiDrawer> ui_;
  SceneDrawer scene_;
  DrawList list_;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  bool fingerDown_ = false;
  Vector2 finger_;
  std::optional<Vector2> pendingMove_;
  bool sdlStarted_ = false, ttfStarted_ = false, imageStarted_ = false;
};

}  // namespace engine
