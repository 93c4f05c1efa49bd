/*
 * Hides the bound object only when an index repeats while it is shown.
 */
#include "town/SameClicked.h"

void SameClicked::SetIndex(int index) {
  if (engine::Node* bound = BindingGameObject.Get()) bound->SetActive(index != preIndex || !bound->ActiveSelf());
  preIndex = index;
}
