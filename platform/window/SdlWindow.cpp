/*
 * Feeds the player's pointer, wheel and keys to the engine as touches and keys, and paints each
 * frame through one SDL renderer. Open creates the window, the renderer and then the drawers that
 * use it; Close takes them down the other way round. While PumpEvents polls, movement only
 * collects in pendingMoves_, and after the poll it goes out as one change a finger, measured from
 * the position in fingers_. DrawFrame paints without showing anything; Present shows the result.
 */
#include "platform/window/SdlWindow.h"

#include <algorithm>
#include <cmath>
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
#include "platform/window/DevPanel.h"
#include "platform/window/TextCache.h"
#include "platform/window/TtfTextMeasurer.h"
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
  // Each started flag is set only once its library is up, so Close, which the failure paths below
  // call, shuts down just what was started.
  sdlStarted_ = true;
  if (TTF_Init() != 0) {
    error = std::string("fonts: ") + TTF_GetError();
    Close();
    return false;
  }
  ttfStarted_ = true;
  // Missing PNG support does not stop the window from opening; the flag only tells Close whether
  // to call IMG_Quit.
  imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  // About nine tenths of the display's height, the canvas's aspect kept.
  SDL_Rect usable{0, 0, 0, 0};
  // With 1040 usable pixels of height the window is 936 high, and a 1080 x 1920 canvas makes it
  // 936 * 1080 / 1920 = 526 wide. When the display's bounds are unknown, half the canvas's height
  // is used instead.
  int windowH = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h * 9 / 10 : logicalHeight / 2;
  int windowW = std::max(1, windowH * logicalWidth / logicalHeight);
  // Both sides must be positive to replace the computed size; one alone is ignored.
  if (openingW_ > 0 && openingH_ > 0) {
    windowW = openingW_;
    windowH = openingH_;
  }
  window_ = SDL_CreateWindow("Morvenfold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  // Draw calls queued and run together at the end of the frame: SDL stops queueing when a render
  // driver is named (as the offscreen runs do), and then every call pays a pass of its own.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // SDL's 2-D drawing never tests depth; a depth buffer bound to the GL drawable keeps Mesa's
  // software rasteriser off its fast paths even so.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Index -1 lets SDL pick the first driver that has these flags. The software renderer is tried
  // only when there is none, and then without vsync.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  // Letterbox bars outside the canvas; mouse events arrive in canvas pixels.
  SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
  // SubmitTriangles reads this mode back from the renderer and uses it for whatever is not fully
  // opaque.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The text cache comes first because the UI drawer and the measurer below both keep hold of it.
  text_ = std::make_unique<TextCache>(renderer_, (Assets::Global().Root() / "Package" / "Fonts").string());
  ui_ = std::make_unique<UiDrawer>(renderer_, *text_);
  fgui::SetTextMeasurer(std::make_shared<TtfTextMeasurer>(*text_));
  panel_ = std::make_unique<DevPanel>(renderer_, (Assets::Global().Root() / "Package" / "Fonts" / "江城圆体 500W.ttf").string(),
                                      static_cast<float>(logicalWidth), static_cast<float>(logicalHeight));
  // An overlay set before the window opened was kept in overlay_ and reaches the panel here.
  panel_->SetOverlay(overlay_);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info(fmt::format("Window: {} x {} canvas in a {} x {} window ({} video, {} renderer)", logicalWidth, logicalHeight,
                        windowW, windowH, SDL_GetCurrentVideoDriver(), info.name ? info.name : "unknown"));
  return true;
}

// Textures go before the renderer that made them, and fonts before TTF_Quit. Pointers and flags
// are cleared on the way, so a second call, such as the destructor's after a failed Open, finds
// nothing left to do.
void SdlWindow::Close() {
  panel_.reset();
  ui_.reset();
  // The measurer points into text_, so the toolkit has to let go of it before the cache is
  // destroyed. Without a cache this window installed no measurer, and the toolkit's setting is
  // left alone.
  if (text_) fgui::SetTextMeasurer(nullptr);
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

void SdlWindow::SetOverlay(GuiOverlay overlay) {
  // Copied before the move below, so that a panel made by a later Open can still be given it.
  overlay_ = overlay;
  if (panel_) panel_->SetOverlay(std::move(overlay));
}

namespace {
// Pinch fingers start this far either side of the centre; one wheel notch zooms by this much.
constexpr float kPinchRadius = 120.f;
constexpr float kWheelStep = 1.15f;
// A right-button drag of this many pixels up doubles the fingers' distance.
constexpr float kRightDragDouble = 300.f;
}  // namespace

// Places the two fingers level with the centre: at x 540 with factor 1.5 the radius is 180, so
// they sit at 360 and 720. Began and the ending phase are queued at once, while Moved waits in
// pendingMoves_. The ending phase measures its deltas from fingers_, so a Began must have come
// before it.
void SdlWindow::PinchTo(InputSystem& input, TouchPhase phase, Vector2 centre, float factor) {
  const float r = kPinchRadius * factor;
  Vector2 a{centre.x - r, centre.y}, b{centre.x + r, centre.y};
  if (phase == TouchPhase::Began) {
    input.Enqueue(InputEvent::MakeTouch(kPinchA, phase, a));
    input.Enqueue(InputEvent::MakeTouch(kPinchB, phase, b));
    fingers_[kPinchA] = a;
    fingers_[kPinchB] = b;
  } else if (phase == TouchPhase::Moved) {
    Move(kPinchA, a);
    Move(kPinchB, b);
  } else {
    // The ending event carries the last position itself. A move left waiting could otherwise be
    // sent for a new pinch that takes the same ids within the same poll.
    pendingMoves_.erase(kPinchA);
    pendingMoves_.erase(kPinchB);
    input.Enqueue(InputEvent::MakeTouch(kPinchA, phase, a, a - fingers_[kPinchA]));
    input.Enqueue(InputEvent::MakeTouch(kPinchB, phase, b, b - fingers_[kPinchB]));
    fingers_.erase(kPinchA);
    fingers_.erase(kPinchB);
  }
}

// Runs one step of the wheel's pinch at the end of each PumpEvents. wheelStep_ is -1 when idle,
// otherwise the step to run next. Notches turned during a stroke gather in wheelFactor_ and make
// the next one.
void SdlWindow::StepWheelPinch(InputSystem& input) {
  if (wheelStep_ < 0) {
    // A new stroke only while no other pinch holds the fingers.
    if (std::fabs(wheelFactor_ - 1.f) < 1e-3f || rightPinch_ || fingers_.count(kPinchA)) return;
    // Ten notches up give 1.15^10, about 4.05, which is cut to 4; the excess is dropped, since the
    // factor restarts at 1. The fingers thus end between 30 and 480 pixels from the centre.
    wheelStroke_ = std::clamp(wheelFactor_, 0.25f, 4.f);
    wheelFactor_ = 1;
    wheelStep_ = 0;
  }
  switch (wheelStep_++) {
    case 0: PinchTo(input, TouchPhase::Began, wheelCentre_, 1); break;
    case 1: PinchTo(input, TouchPhase::Moved, wheelCentre_, wheelStroke_); break;
    default:
      PinchTo(input, TouchPhase::Ended, wheelCentre_, wheelStroke_);
      wheelStep_ = -1;
      break;
  }
}

// Returns false once SDL asks to quit, but still drains the queue and sends what was gathered.
bool SdlWindow::PumpEvents(InputSystem& input) {
  SDL_Event e;
  bool open = true;
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_; };
  while (SDL_PollEvent(&e)) {
    // The panel sees every event first, and what it takes never reaches the game.
    if (panel_ && panel_->Take(e)) continue;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_MOUSEBUTTONDOWN: {
        if (e.button.which == SDL_TOUCH_MOUSEID || !inside(e.button.x, e.button.y)) break;  // a touch, or a bar
        Vector2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        mouse_ = at;
        // Finger 0 begins only when it is not already down, so a second press without a release
        // adds no second Began.
        if (e.button.button == SDL_BUTTON_LEFT && !fingers_.count(0)) {
          fingers_[0] = at;
          input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Began, at));
        } else if (e.button.button == SDL_BUTTON_RIGHT && !rightPinch_ && wheelStep_ < 0 && !fingers_.count(kPinchA)) {
          // Starts only when the wheel's stroke is over and ids 1 and 2 are free, because both
          // kinds of pinch use the same two fingers.
          rightPinch_ = true;
          rightCentre_ = at;
          rightStartY_ = at.y;
          PinchTo(input, TouchPhase::Began, at, 1);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vector2 at = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        mouse_ = at;
        if (fingers_.count(0)) Move(0, at);
        // The centre stays where the button went down and only height counts: 300 pixels up gives
        // factor 2, 150 down gives about 0.71.
        if (rightPinch_) PinchTo(input, TouchPhase::Moved, rightCentre_, std::exp2((at.y - rightStartY_) / kRightDragDouble));
        break;
      }
      // There is no canvas test here: a press that began on the canvas must end even when let go
      // over a bar, or its finger would stay down.
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        Vector2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT && fingers_.count(0)) {
          pendingMoves_.erase(0);
          input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Ended, at, at - fingers_[0]));
          fingers_.erase(0);
        } else if (e.button.button == SDL_BUTTON_RIGHT && rightPinch_) {
          rightPinch_ = false;
          PinchTo(input, TouchPhase::Ended, rightCentre_, std::exp2((at.y - rightStartY_) / kRightDragDouble));
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        // The wheel pinches about the pointer, as two fingers would.
        wheelCentre_ = mouse_;
        // Notches multiply, so two up give 1.15 * 1.15 = 1.3225 and one down about 0.87. Nothing
        // is sent until StepWheelPinch picks the factor up.
        wheelFactor_ *= std::pow(kWheelStep, e.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        // Touch positions are fractions, so they are scaled by the window's size first: 0.5 across
        // a 526-wide window is pixel 263, which SDL then maps to the canvas.
        SDL_GetWindowSize(window_, &ww, &wh);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, static_cast<int>(e.tfinger.x * ww), static_cast<int>(e.tfinger.y * wh), &lx, &ly);
        Vector2 at = ToScreen(lx, ly);
        auto known = screenFingers_.find(static_cast<std::int64_t>(e.tfinger.fingerId));
        if (e.type == SDL_FINGERDOWN) {
          if (known != screenFingers_.end()) break;
          // Takes the lowest free id from 3 to 9. A touch that finds none is not recorded, so its
          // later motion and release are ignored too.
          int id = kFirstScreenFinger;
          while (id <= kLastFinger && fingers_.count(id)) ++id;
          if (id > kLastFinger) break;
          screenFingers_[static_cast<std::int64_t>(e.tfinger.fingerId)] = id;
          fingers_[id] = at;
          input.Enqueue(InputEvent::MakeTouch(id, TouchPhase::Began, at));
        } else if (known != screenFingers_.end()) {
          int id = known->second;
          if (e.type == SDL_FINGERMOTION) {
            Move(id, at);
          } else {
            pendingMoves_.erase(id);
            input.Enqueue(InputEvent::MakeTouch(id, TouchPhase::Ended, at, at - fingers_[id]));
            fingers_.erase(id);
            screenFingers_.erase(known);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key gives one press and one release, without the system's repeats.
        if (e.key.repeat) break;
        if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
          input.Enqueue(InputEvent::MakeKey(name, e.type == SDL_KEYDOWN));
        break;
      default: break;
    }
  }
  // Motions at x 104 and 109 for a finger last reported at 100 become one Moved at 109 with a
  // delta of 9. The new position is then stored, so deltas add up to the whole path.
  for (auto& [finger, at] : pendingMoves_) {
    auto held = fingers_.find(finger);
    if (held == fingers_.end()) continue;
    input.Enqueue(InputEvent::MakeTouch(finger, TouchPhase::Moved, at, at - held->second));
    held->second = at;
  }
  pendingMoves_.clear();
  // Comes after the clear, so the stroke's spreading move stays pending until the next call, whose
  // loop sends it before the stroke's last step lifts the fingers.
  StepWheelPinch(input);
  return open;
}

void SdlWindow::DrawFrame(Engine& engine) {
  if (!renderer_) return;
  // Black bars where the output is not the canvas's shape; one clear when it is.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Cross products compare the two shapes without rounding: 540 x 960 against 1080 x 1920 gives
  // 1036800 on both sides, hence no bars. The wide type keeps the products from overflowing.
  const bool bars = static_cast<long long>(outW) * height_ != static_cast<long long>(outH) * width_;
  if (bars) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // The canvas takes the deepest camera's background; later cameras draw over it.
  std::vector<Camera*> cameras = Camera::ByDepthDescending();
  std::reverse(cameras.begin(), cameras.end());
  // Stays when no camera clears to a colour or a skybox.
  Color background{0.1f, 0.1f, 0.12f, 1};
  for (Camera* c : cameras)
    if (c->ClearFlags() == CameraClearFlags::SolidColor || c->ClearFlags() == CameraClearFlags::Skybox) {
      background = c->BackgroundColor();
      break;
    }
  // Clamping keeps the scaled value within a byte; the fraction is cut, so 0.12 becomes 30.
  SDL_SetRenderDrawColor(renderer_, static_cast<std::uint8_t>(std::clamp(background.r, 0.f, 1.f) * 255),
                         static_cast<std::uint8_t>(std::clamp(background.g, 0.f, 1.f) * 255),
                         static_cast<std::uint8_t>(std::clamp(background.b, 0.f, 1.f) * 255), 255);
  SDL_Rect canvas{0, 0, width_, height_};
  // SDL_RenderClear ignores the viewport and would paint the bars too, so with bars only the
  // canvas rectangle is filled.
  if (bars) SDL_RenderFillRect(renderer_, &canvas);
  else SDL_RenderClear(renderer_);
  // Gathered once and shared by all the cameras of this frame.
  const SceneDrawer::Frame frame = SceneDrawer::Gather(engine);
  for (Camera* c : cameras) {
    scene_.Draw(frame, *c, static_cast<float>(width_), static_cast<float>(height_), list_);
    // Submitting also empties list_, so the next camera starts with no triangles of this one.
    SubmitTriangles(renderer_, list_);
  }
  ui_->Draw(static_cast<float>(width_), static_cast<float>(height_));
  if (panel_) panel_->Draw();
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
    // Four bytes a pixel, rows packed without padding, which is why the pitch below is width * 4.
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4) == 0;
  }
  // Restored after a failed read as well, since mouse positions and drawing both depend on the
  // logical size.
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
  // The surface borrows the memory of rgba instead of copying it, so the vector must outlive it;
  // freeing the surface leaves the pixels to the vector.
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
