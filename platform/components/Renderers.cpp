#include "platform/components/Renderers.h"

#include "platform/core/Engine.h"

namespace engine {

void ParticleSystem::Update() {
  if (!playing_ || loop_) return;
  elapsed_ += Time::DeltaTime();
  if (elapsed_ >= duration_) Stop();
}

}  // namespace engine
