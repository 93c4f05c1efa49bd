/*
 * Centres the component once, at construction; a null component is accepted.
 */
#include "features/CenterPlayEffect.h"

#include "platform/ui/UI.h"

CenterPlayEffect::CenterPlayEffect(std::shared_ptr<fgui::GComponent> component) : effect(std::move(component)) {
  if (effect) effect->Center();
}
