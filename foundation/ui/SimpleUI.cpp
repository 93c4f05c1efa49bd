/*
 * Implements the active-only name search, the child switcher and the lazily made canvas group.
 */
#include "foundation/ui/SimpleUI.h"

namespace SimpleUI_Kv {

engine::Node* Utils::FindActive(engine::Node* node, const std::string& name) {
  // An inactive node ends the search of its whole subtree, so a match below it is not found.
  if (!node || !node->ActiveInHierarchy()) return nullptr;
  if (node->Name() == name) return node;
  for (engine::Node* c : node->Children())
    if (engine::Node* f = FindActive(c, name)) return f;
  return nullptr;
}

void WidgetSwitcher::SetActiveIndex(int i) {
  // The initial index of -100 matches no child, so a first call with 0 gets past this check and
  // hides the others.
  if (i == activeIndex || i < 0 || i >= Count()) return;
  for (int k = 0; k < Count(); ++k) {
    engine::Node* n = transforms[k].Get();
    if (k == i) {
      if (n) n->SetActive(true);
      activeIndex = i;
    } else if (n) {
      n->SetActive(false);
    }
  }
}

void WidgetSwitcher::OnEnable() {
  if (!EvtEnable.Empty()) EvtEnable.Raise(true);
}

void WidgetSwitcher::OnDisable() {
  if (!EvtEnable.Empty()) EvtEnable.Raise(false);
}

SimpleUI_Kv::CanvasGroup* BasePanel::CanvasGroup() {
  if (!canvasGroup) {
    // A group already on the object is reused before one is added.
    canvasGroup = GetComponent<SimpleUI_Kv::CanvasGroup>();
    if (!canvasGroup) canvasGroup = AddComponent<SimpleUI_Kv::CanvasGroup>();
  }
  return canvasGroup.Get();
}

}  // namespace SimpleUI_Kv
