#pragma once
// Small pieces the older canvas cards share: their parts by descendant name, texts and buttons
// that may be missing, and the town's table queries.
#include <string>

#include "data/DataManager.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Object.h"

namespace CanvasCards {

template <class T>
engine::Ref<T> Part(engine::Node* card, const std::string& name) {
  return engine::Ref<T>(SimpleUI_Kv::Utils::FindComponentInChildren<T>(card, name));
}

inline void SetText(const engine::Ref<engine::CanvasText>& text, const std::string& value) {
  if (engine::CanvasText* t = text.Get()) t->text = value;
}

inline void SetUsable(const engine::Ref<engine::CanvasButton>& button, bool usable) {
  if (engine::CanvasButton* b = button.Get()) b->interactable = usable;
}

inline void OnClick(const engine::Ref<engine::CanvasButton>& button, std::function<void()> action) {
  if (engine::CanvasButton* b = button.Get()) b->onClick.Subscribe(std::move(action));
}

// "(3/5)"
inline std::string Count(int have, int all) { return "(" + std::to_string(have) + "/" + std::to_string(all) + ")"; }

inline const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

}  // namespace CanvasCards
