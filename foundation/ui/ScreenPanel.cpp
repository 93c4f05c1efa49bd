/*
 * Builds what a screen UI stands on: CreateUiObject makes the object, and AddScreenPanel puts a
 * configured panel on it.
 */
#include "foundation/ui/ScreenPanel.h"

#include "platform/core/Layers.h"

fgui::UIPanel* AddScreenPanel(engine::Node* node, const std::string& packageName, const std::string& componentName,
                              int sortingOrder) {
  // The node must not be null.
  auto* panel = node->AddComponent<fgui::UIPanel>();
  panel->packageName = packageName;
  panel->componentName = componentName;
  panel->renderMode = fgui::RenderMode::ScreenSpaceCamera;
  panel->fairyBatching = true;
  panel->hitTestMode = fgui::HitTestMode::Default;
  panel->fitScreen = fgui::FitScreen::FitSize;
  panel->SetSortingOrder(sortingOrder);
  // Called last, once the names, render mode and fitting are set on the panel.
  panel->CreateUI();
  return panel;
}

engine::Node* CreateUiObject(const std::string& name, const std::string& layer) {
  auto* node = engine::Node::Create(name);
  int l = engine::Layers::NameToLayer(layer);
  node->SetLayer(l < 0 ? 0 : l);
  node->SetActive(true);
  return node;
}
