#pragma once
// The overlay panel drawn with Dear ImGui on the window's renderer, made the first time it is
// shown (its font holds only the glyphs the panel's texts use, so start-up pays nothing). Mouse and
// text input go to it while it is shown and the pointer is over one of its widgets.
#include <string>

#include "platform/app/DisplayBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImGuiContext;

namespace engine {

class DevPanel {
public:
  DevPanel(SDL_Renderer* renderer, std::string fontFile, float width, float height)
      : renderer_(renderer), fontFile_(std::move(fontFile)), width_(width), height_(height) {}
  ~DevPanel();
  DevPanel(const DevPanel&) = delete;
  DevPanel& operator=(const DevPanel&) = delete;

  void SetOverlay(GuiOverlay overlay) { overlay_ = std::move(overlay); }
  bool Shown() const { return overlay_.shown && overlay_.draw && overlay_.shown(); }
  // Feeds an event (mouse in canvas pixels); true when the panel takes it from the game.
  bool Take(const SDL_Event& e);
  // Runs one pass of the panel and draws it over the frame, when it is shown.
  void Draw();

private:
  bool Start();
  GuiOverlay overlay_;
  SDL_Renderer* renderer_;
  std::string fontFile_;
  float width_, height_;
  ImGuiContext* context_ = nullptr;
  SDL_Texture* font_ = nullptr;
  bool failed_ = false;
  bool overWidget_ = false;
};

}  // namespace engine
