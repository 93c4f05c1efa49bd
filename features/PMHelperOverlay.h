#pragma once
// The developer panel as the window's overlay: shown while the level's PMHelper shows it, drawn
// through the window's immediate-mode GUI by way of PMHelperGui.
#include "platform/app/DisplayBackend.h"

engine::GuiOverlay PMHelperOverlay();
