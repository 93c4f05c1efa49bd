/*
 * Toggles the listed objects so that only the requested indexes are visible, and records which
 * ones were shown.
 */
#include "town/ObjectSwitcher.h"

#include <algorithm>

void ObjectSwitcher::SetActiveIndex(int index) {
  ActiveIndexs.clear();
  const int count = static_cast<int>(ObjectTransforms.size());
  // The record is already empty here, so GetActiveIndex answers -1 while the objects keep their
  // state.
  if (DefaultIndex < 0 || DefaultIndex >= count) return;
  for (int i = 0; i < count; ++i) {
    engine::Node* n = ObjectTransforms[i].Get();
    if (!n) continue;
    n->SetActive(i == index);
    if (i == index) ActiveIndexs.push_back(i);
  }
}

void ObjectSwitcher::SetActiveIndex(const std::vector<int>& indexes) {
  ActiveIndexs.clear();
  for (int i = 0; i < static_cast<int>(ObjectTransforms.size()); ++i) {
    engine::Node* n = ObjectTransforms[i].Get();
    if (!n) continue;
    const bool shown = std::find(indexes.begin(), indexes.end(), i) != indexes.end();
    n->SetActive(shown);
    if (shown) ActiveIndexs.push_back(i);
  }
}
