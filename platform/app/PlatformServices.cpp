#include "platform/app/PlatformServices.h"

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

PlatformServices::PlatformServices(Engine& engine)
    : PlatformServices(engine, Assets::Global(), ComponentRegistry::Global()) {}

PlatformServices::PlatformServices(Engine& engine, Assets& assets, const ComponentRegistry& registry)
    : engine_(engine), assets_(assets) {
  // Asset reads complete first in the input stage, right after the frame's continuations.
  assetHook_ = engine_.Hook(Stage::Input).Subscribe([this](float) { assets_.Advance(); });
  scenes_ = std::make_unique<SceneLoader>(engine_, assets_, registry);
  input_ = std::make_unique<InputSystem>(engine_);
}

PlatformServices::~PlatformServices() {
  input_.reset();
  scenes_.reset();
  engine_.Hook(Stage::Input).Unsubscribe(assetHook_);
}

}  // namespace engine
