#pragma once
// The small canvas UI of editor-made objects: a text, a button, an image, an element's rectangle and
// the canvas scaler. They hold state only; a back end draws them, and a click is raised by input
// routing or by a test.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/graphics/RgbaImage.h"

namespace engine {

class CanvasText : public Component {
 public:
  std::string text;
};

class CanvasButton : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  // Raises onClick when the button is interactable and active.
  void Click() {
    if (interactable && IsActiveAndEnabled()) onClick.Raise();
  }
};

// A picture: a sprite by asset path, or pixels given at run time (a video player's frame) in its place.
class CanvasImage : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  std::shared_ptr<const RgbaImage> pixels;
};

// An element's rectangle. Its anchored position is the object's position in the canvas plane (x, y of
// its local position), measured from the parent's centre.
class CanvasRect : public Component {
 public:
  Vector2 sizeDelta{100, 100};
  Vector2 AnchoredPosition() const {
    const Vector3 p = GetNode()->LocalPosition();
    return {p.x, p.y};
  }
  void SetAnchoredPosition(Vector2 p) {
    const Vector3 at = GetNode()->LocalPosition();
    GetNode()->SetLocalPosition({p.x, p.y, at.z});
  }
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// How a canvas scales to the screen: a constant factor, or from a reference resolution, blending the
// width and height ratios geometrically by matchWidthOrHeight (0 width, 1 height).
class CanvasScaler : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  float ScaleFor(Vector2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        screen.x <= 0 || screen.y <= 0)
      return scaleFactor;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(screen.x / referenceResolution.x), h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * m);
  }
};

}  // namespace engine
