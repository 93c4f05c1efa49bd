/*
 * Places child nodes row by row at height 0, in child order.
 */
#include "town/ShowBuilding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

void ShowBuilding::Run() {
  // Fewer than one column still fills one.
  const int columns = std::max(1, static_cast<int>(XCount));
  const auto children = GetNode()->Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // With 10 columns and a span of 30 by 30, child 12 gets column 2 and row 1, so it stands at
    // (60, 0, 30).
    const int col = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const engine::Vector3 pos{col * gridSpan.x, 0, row * gridSpan.y};
    children[i]->SetPosition(pos);
    engine::Log::Info(fmt::format("i={},pos=({:.1f}, {:.1f}, {:.1f}), {}", i, pos.x, pos.y, pos.z,
                                  children[i]->Name()));
  }
}
