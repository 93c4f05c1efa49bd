#pragma once
// A panel shows one package component: on the screen (with a sort order, a render camera and
// fitted to the screen) or in the world on a scene object. Its UI is created at once; its root
// hangs below the host display object named after the panel's scene object.
#include <memory>
#include <string>

#include "platform/ui/GComponent.h"
#include "platform/ui/Stage.h"

namespace fgui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class FitScreen { None, FitSize, FitWidthAndSetMiddle, FitHeightAndSetCenter };
enum class HitTestMode { Default, Raycast };

class UIPanel {
 public:
  explicit UIPanel(std::string hostName);
  ~UIPanel();
  UIPanel(const UIPanel&) = delete;
  UIPanel& operator=(const UIPanel&) = delete;

  std::string packageName;
  std::string componentName;
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  FitScreen fitScreen = FitScreen::FitSize;
  HitTestMode hitTestMode = HitTestMode::Default;
  bool fairyBatching = false;
  std::shared_ptr<void> renderCamera;  // the engine camera that draws the panel

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // World-space panels: maps a stage point onto the panel's plane (the engine's camera supplies
  // it); without one a world panel is not hit.
  void SetWorldPointMapper(Stage::PointMapper mapper);

  // Creates the component now (once); null when the package or component is missing.
  std::shared_ptr<GComponent> CreateUI();
  std::shared_ptr<GComponent> ui() const { return ui_; }
  const std::shared_ptr<DisplayObject>& container() const { return host_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Disposes the root and takes it off the stage; idempotent.
  void Dispose();

 private:
  void ApplyFit();
  std::shared_ptr<DisplayObject> host_;
  std::shared_ptr<GComponent> ui_;
  int sortingOrder_ = 0;
  bool enabled_ = true;
  Stage::PointMapper worldMapper_;
};

}  // namespace fgui
