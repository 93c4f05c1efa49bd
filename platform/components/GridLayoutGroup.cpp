/*
 * Gives each active child the next cell, so inactive children leave no gap.
 */
#include "platform/components/GridLayoutGroup.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace engine {

void GridLayoutGroup::Layout() {
  const int columns = std::max(1, constraintCount);
  int i = 0;
  for (Node* child : GetNode()->Children()) {
    if (!child->ActiveSelf()) continue;
    // With 3 columns, i = 4 lands in column 1, row 1.
    const int col = i % columns, row = i / columns;
    child->SetLocalPosition(Vector3{col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y), 0});
    ++i;
  }
}

}  // namespace engine
