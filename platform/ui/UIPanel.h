#pragma once
// A panel, a component of a scene object, shows one package component: on the screen (with a
// sort order, a render camera and fitted to the screen) or in the world on that object. Its UI is
// created at once by CreateUI; the root's scene object hangs below the panel's object, so that
// "FUI_Main/MainTabWidget/..." paths reach the UI. Disabling the panel or its object hides the UI;
// destroying them disposes it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/Stage.h"

namespace fgui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class FitScreen { None, FitSize, FitWidthAndSetMiddle, FitHeightAndSetCenter };
enum class HitTestMode { Default, Raycast };

class UIPanel : public engine::Component {
 public:
  UIPanel();
  ~UIPanel() override;

  std::string packageName;
  std::string componentName;
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  FitScreen fitScreen = FitScreen::FitSize;
  HitTestMode hitTestMode = HitTestMode::Default;
  bool fairyBatching = false;
  std::shared_ptr<void> renderCamera;  // the engine camera that draws the panel

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // World-space panels: maps a stage point into the panel's space. By default the ray from the
  // hit-test camera (the engine's main camera) through the point meets the object's plane.
  void SetWorldPointMapper(Stage::PointMapper mapper);

  // Creates the component now (once); null when the package or component is missing.
  std::shared_ptr<GComponent> CreateUI();
  std::shared_ptr<GComponent> ui() const { return ui_; }
  const std::shared_ptr<DisplayObject>& container() const { return host_; }

  // Disposes the root and takes it off the stage; idempotent.
  void Dispose();

 protected:
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }
  void OnDestroy() override { Dispose(); }

 private:
  void Show(bool shown);
  void ApplyFit();
  std::shared_ptr<DisplayObject> host_;
  std::shared_ptr<GComponent> ui_;
  int sortingOrder_ = 0;
  bool shown_ = true;
  Stage::PointMapper worldMapper_;
};

}  // namespace fgui
