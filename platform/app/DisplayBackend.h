#pragma once
// What the application draws through when it runs with a window. The engine and the game know no
// back end: the application pumps the back end's input into the engine's queue, steps the engine,
// then has the back end draw the state the step left. Headless runs have none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class InputSystem;

// The widgets a back end's immediate-mode GUI gives a developer panel drawn over the game.
// Rectangles are in canvas pixels from the top left.
class ImmediateGui {
public:
  virtual ~ImmediateGui() = default;
  // A one-line field that edits the text in place.
  virtual void TextField(const Rect& rect, std::string& text) = 0;
  // True in the pass in which it was pressed.
  virtual bool Button(const Rect& rect, const std::string& caption) = 0;
};

// A panel drawn over the frame while shown() says so; the input it takes does not reach the game.
struct GuiOverlay {
  std::function<bool()> shown;
  std::function<void(ImmediateGui&)> draw;
};

class DisplayBackend {
public:
  virtual ~DisplayBackend() = default;

  // Opens the window at the logical size; false with the reason when there is no display.
  virtual bool Open(int logicalWidth, int logicalHeight, std::string& error) = 0;
  // Moves the events that arrived into the input queue; false once the player closed the window.
  virtual bool PumpEvents(InputSystem& input) = 0;
  // Draws the scene and the UI as the last step left them (reads state only).
  virtual void DrawFrame(Engine& engine) = 0;
  virtual void Present() = 0;
  // The frame DrawFrame drew (before Present), RGBA rows from the top; false when nothing was drawn.
  virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
  // Writes the frame DrawFrame drew as a PNG file; false with the reason.
  virtual bool SaveScreenshot(const std::string& file, std::string& error) = 0;
  virtual void Close() = 0;
  // The panel drawn over every frame while it is shown; a back end without a GUI ignores it.
  virtual void SetOverlay(GuiOverlay overlay) { (void)overlay; }
};

using DisplayBackendFactory = std::function<std::unique_ptr<DisplayBackend>()>;

// True when the environment names a display a window can open on (X11, Wayland or a chosen SDL
// video driver such as "offscreen").
bool DisplayAvailable();

}  // namespace engine
