/*
 * Builds the services that run on one engine and joins them to the UI toolkit. The constructor
 * hooks asset progress into the engine's input stage, then creates the scene loader, the input
 * system and the tween runner. The input system is handed three functions that pass pointer
 * events, clicks by path and hit queries to the toolkit, whose stage is reached through a single
 * shared accessor. The destructor undoes this in reverse order, so the engine must still be alive
 * then.
 */
#include "platform/app/PlatformServices.h"

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenRunner.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StageEngine.h"

namespace engine {
namespace {

// The UI toolkit takes pointer input first; a mouse acts as the first finger.
bool ToUi(const InputEvent& e) {
  fgui::Stage& stage = fgui::Stage::inst();
  switch (e.kind) {
    case InputEvent::Kind::Touch: {
      fgui::Vec2 at{e.touch.position.x, e.touch.position.y};
      switch (e.touch.phase) {
        case TouchPhase::Began: return stage.TouchBegin(e.touch.fingerId, at);
        case TouchPhase::Moved: return stage.TouchMove(e.touch.fingerId, at);
        // A resting finger is not passed to the stage and counts as not taken.
        case TouchPhase::Stationary: return false;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return stage.TouchEnd(e.touch.fingerId, at);
      }
      return false;
    }
    case InputEvent::Kind::MouseButton:
      // Button 0 shares id 0 with a touch of that finger id; other buttons never reach the stage.
      if (e.button != 0) return false;
      return e.down ? stage.TouchBegin(0, {e.position.x, e.position.y}) : stage.TouchEnd(0, {e.position.x, e.position.y});
    case InputEvent::Kind::MouseMove:
      stage.PointerMove({e.position.x, e.position.y});
      // The stage learns the position, yet the move is still reported as not taken.
      return false;
    default:
      return false;
  }
}

// A path below the UI root ("Stage/GRoot"), else below a panel's scene object.
bool ClickUi(const std::string& path) { return fgui::ClickByPath("Stage/GRoot/" + path) || fgui::ClickByPath(path); }

std::string UiHitPath(Vector2 screenPoint) { return fgui::HitPathAt(screenPoint.x, screenPoint.y); }

}  // namespace

PlatformServices::PlatformServices(Engine& engine)
    : PlatformServices(engine, Assets::Global(), ComponentRegistry::Global()) {}

PlatformServices::PlatformServices(Engine& engine, Assets& assets, const ComponentRegistry& registry)
    : engine_(engine), assets_(assets) {
  // Asset reads complete first in the input stage, right after the frame's continuations.
  assetHook_ = engine_.Hook(Stage::Input).Subscribe([this](float) { assets_.Advance(); });
  scenes_ = std::make_unique<SceneLoader>(engine_, assets_, registry);
  input_ = std::make_unique<InputSystem>(engine_);
  input_->SetUiHooks({ToUi, ClickUi, UiHitPath});
  tweens_ = std::make_unique<TweenRunner>(engine_);
}

PlatformServices::~PlatformServices() {
  tweens_.reset();
  input_.reset();
  scenes_.reset();
  // The callback captures this, so left subscribed it would run on a destroyed object at the next
  // input stage.
  engine_.Hook(Stage::Input).Unsubscribe(assetHook_);
}

}  // namespace engine
