/*
 * Counts a marker down and destroys only the component, leaving its object.
 */
#include "incidents/ClickBuffer.h"

#include "platform/core/Engine.h"

void ClickBuffer::Awake() { life = kLifeSeconds; }

void ClickBuffer::Update() {
  if (IsDestroyPending()) return;
  life -= engine::Time::DeltaTime();
  if (life < 0) engine::Destroy(this);
}
