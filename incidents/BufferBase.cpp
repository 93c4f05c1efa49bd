/*
 * Counts an effect's life down by frame time and destroys the component once it drops below zero.
 */
#include "incidents/BufferBase.h"

#include "platform/core/Engine.h"

void BufferBase::Update() {
  lifeDuration -= engine::Time::DeltaTime();
  if (lifeDuration < 0) engine::Destroy(this);
}
