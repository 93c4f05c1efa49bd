#include "platform/window/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/window/TextCache.h"
#include "platform/window/UiDrawer.h"
#include "platform/window/WindowBackend.h"

namespace engine {

std::unique_ptr<DisplayBackend> MakeWindowBackend() { return std::make_unique<SdlWindow>(); }

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(int logicalWidth, int logicalHeight, std::string& error) {
  width_ = logicalWidth;
  height_ = logicalHeight;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  if (TTF_Init() != 0) {
    error = std::string("fonts: ") + TTF_GetError();
    Close();
    return false;
  }
  ttfStarted_ = true;
  imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  // About nine tenths of the display's height, the canvas's aspect kept.
  SDL_Rect usable{0, 0, 0, 0};
  int windowH = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h * 9 / 10 : logicalHeight / 2;
  int windowW = std::max(1, windowH * logicalWidth / logicalHeight);
  window_ = SDL_CreateWindow("Morvenfold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  // Letterbox bars outside the canvas; mouse events arrive in canvas pixels.
  SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  text_ = std::make_unique<TextCache>(renderer_, (Assets::Global().Root() / "Package" / "Fonts").string());
  ui_ = std::make_unique<UiDrawer>(renderer_, *text_);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info(fmt::format("Window: {} x {} canvas in a {} x {} window ({} video, {} renderer)", logicalWidth, logicalHeight,
                        windowW, windowH, SDL_GetCurrentVideoDriver(), info.name ? info.name : "unknown"));
  return true;
}

void SdlWindow::Close() {
  ui_.reset();
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (imageStarted_) IMG_Quit();
  if (ttfStarted_) TTF_Quit();
  if (sdlStarted_) SDL_Quit();
  imageStarted_ = ttfStarted_ = sdlStarted_ = false;
}

Vector2 SdlWindow::ToScreen(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

bool SdlWindow::PumpEvents(InputSystem& input) {
  SDL_Event e;
  bool open = true;
  // Moves of the held finger are merged into one per frame: the queue takes one change a finger a frame.
  auto flushMove = [&] {
    if (!pendingMove_) return;
    input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Moved, *pendingMove_, *pendingMove_ - finger_));
    finger_ = *pendingMove_;
    pendingMove_.reset();
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
        if (e.button.x < 0 || e.button.y < 0 || e.button.x >= width_ || e.button.y >= height_) break;  // on a bar
        fingerDown_ = true;
        finger_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Began, finger_));
        break;
      case SDL_MOUSEMOTION:
        if (fingerDown_) pendingMove_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || !fingerDown_) break;
        flushMove();
        fingerDown_ = false;
        Vector2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Ended, at, at - finger_));
        break;
      }
      case SDL_MOUSEWHEEL:
        input.Enqueue(InputEvent::MakeWheel(Vector2{e.wheel.preciseX, e.wheel.preciseY}));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
          input.Enqueue(InputEvent::MakeKey(name, e.type == SDL_KEYDOWN));
        break;
      default: break;
    }
  }
  flushMove();
  return open;
}

void SdlWindow::DrawFrame(Engine& engine) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The canvas takes the deepest camera's background; later cameras draw over it.
  std::vector<Camera*> cameras = Camera::ByDepthDescending();
  std::reverse(cameras.begin(), cameras.end());
  Color background{0.1f, 0.1f, 0.12f, 1};
  for (Camera* c : cameras)
    if (c->ClearFlags() == CameraClearFlags::SolidColor || c->ClearFlags() == CameraClearFlags::Skybox) {
      background = c->BackgroundColor();
      break;
    }
  SDL_SetRenderDrawColor(renderer_, static_cast<std::uint8_t>(std::clamp(background.r, 0.f, 1.f) * 255),
                         static_cast<std::uint8_t>(std::clamp(background.g, 0.f, 1.f) * 255),
                         static_cast<std::uint8_t>(std::clamp(background.b, 0.f, 1.f) * 255), 255);
  SDL_Rect canvas{0, 0, width_, height_};
  SDL_RenderFillRect(renderer_, &canvas);
  for (Camera* c : cameras) {
    scene_.Draw(engine, *c, static_cast<float>(height_), list_);
    SubmitTriangles(renderer_, list_);
  }
  ui_->Draw(static_cast<float>(width_), static_cast<float>(height_));
  drawn_ = true;
}

void SdlWindow::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
  if (!renderer_ || !drawn_) return false;
  // The whole output, bars included, in window pixels.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  bool ok = SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0 && height > 0;
  if (ok) {
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
  }
  SDL_RenderSetLogicalSize(renderer_, width_, height_);
  return ok;
}

bool SdlWindow::SaveScreenshot(const std::string& file, std::string& error) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!ReadPixels(w, h, rgba)) {
    error = renderer_ ? (drawn_ ? std::string(SDL_GetError()) : "no frame was drawn") : "the window is closed";
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
