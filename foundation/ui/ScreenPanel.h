#pragma once
// The settings every screen panel of the game shares: screen space with the main UI camera, batching
// on, default hit testing, fitted to the screen size, its UI created at once.
#include <string>

#include "platform/core/Node.h"
#include "platform/ui/UIPanel.h"

// Adds the panel for packageName/componentName to `node` and creates its UI; the panel reads null
// (through ui()) when the component does not exist.
fgui::UIPanel* AddScreenPanel(engine::Node* node, const std::string& packageName, const std::string& componentName,
                              int sortingOrder);

// A new active object on the engine layer "FUI" (layer 0 while no layer of that name is defined).
engine::Node* CreateUiObject(const std::string& name, const std::string& layer = "FUI");
