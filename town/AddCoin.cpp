/*
 * Set stores the amount, shows it as "+N" and starts the popup; Update then drifts it by Movement
 * and destroys its node once Life is used up.
 */
#include "town/AddCoin.h"

#include <string>

#include "platform/core/Engine.h"

void AddCoin::Set(int value) {
  gold = value;
  if (engine::CanvasText* text = goldVaText.Get()) text->text = "+" + std::to_string(value);
  run = true;
}

void AddCoin::Update() {
  if (!run) return;
  const float dt = engine::Time::DeltaTime();
  Life -= dt;
  engine::Node* self = GetNode();
  self->SetPosition(self->Position() + Movement * dt);
  if (Life <= 0) {
    run = false;
    engine::Destroy(self);
  }
}
