#pragma once
// The UI root: a component of the design size (1080 x 1920) that holds the popups and views the
// game adds "to the UI root". It sits on the stage above the screen panels.
#include <memory>

#include "platform/ui/GComponent.h"

namespace fgui {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class GRoot : public GComponent {
 public:
  static constexpr float kDesignWidth = 1080.f;
  static constexpr float kDesignHeight = 1920.f;
  static constexpr int kSortingOrder = 1000;

  // Made on first use; a disposed root is replaced by a fresh one.
  static std::shared_ptr<GRoot> inst();

  // Fits the design size into the stage's screen size; the root takes the screen in design units.
  void SetContentScaleFactor(float designWidth, float designHeight,
                             ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
  float contentScaleFactor() const { return scale_; }

  // The UI object a display object shows; null for hosts and disposed objects.
  static std::shared_ptr<GObject> DisplayObjectToGObject(const std::shared_ptr<DisplayObject>& obj);

  void Dispose() override;

 private:
  float scale_ = 1.f;
};

}  // namespace fgui
