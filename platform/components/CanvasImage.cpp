/*
 * Measures an image's width in the world; fabs keeps a mirrored scale from flipping its sign.
 */
#include "platform/components/CanvasImage.h"

#include <cmath>

#include "platform/core/Node.h"

namespace engine {

float CanvasImage::WorldWidth() const {
  const Node* n = GetNode();
  return n ? size.x * std::fabs(n->LossyScale().x) : size.x;
}

}  // namespace engine
