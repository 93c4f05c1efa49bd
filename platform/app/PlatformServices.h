#pragma once
// The platform's per-engine services in one place: asset reads advancing each frame, scene loads
// and templates, the input queue and the tween runner. The application holds one; so can a test or a tool:
//
//   engine::Engine engine;
//   engine::PlatformServices platform(engine);
#include <cstdint>
#include <memory>

namespace engine {

class Assets;
class ComponentRegistry;
class Engine;
class InputSystem;
class SceneLoader;
class TweenRunner;

class PlatformServices {
public:
  explicit PlatformServices(Engine& engine);
  PlatformServices(Engine& engine, Assets& assets, const ComponentRegistry& registry);
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  Engine& GetEngine() const { return engine_; }
  Assets& GetAssets() const { return assets_; }
  SceneLoader& Scenes() const { return *scenes_; }
  InputSystem& Input() const { return *input_; }
  TweenRunner& Tweens() const { return *tweens_; }

private:
  Engine& engine_;
  Assets& assets_;
  std::uint64_t assetHook_ = 0;
  std::unique_ptr<SceneLoader> scenes_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<TweenRunner> tweens_;
};

}  // namespace engine
