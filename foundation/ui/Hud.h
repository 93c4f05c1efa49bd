#pragma once
// A bubble over an object of the 3D world: a world-space panel on that object showing a package
// component, bound to a T, mirrored on X and turned like the current town's bubbles.
#include <memory>
#include <string>

#include "foundation/ui/IHudable.h"
#include "foundation/ui/UiView.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPanel.h"

// The bubbles' world rotation of the current data town.
engine::Vector3 CurrentSceneUiRotation();

template <class T>
class Hud : public IHudable {
 public:
  engine::Ref<fgui::UIPanel> frame;
  std::shared_ptr<T> view;
  engine::Ref<engine::Node> bindGameObject;

  Hud(engine::Node* go, const std::string& packName, const std::string& componentName) : bindGameObject(go) {
    auto* panel = go->AddComponent<fgui::UIPanel>();
    panel->packageName = packName;
    panel->componentName = componentName;
    panel->renderMode = fgui::RenderMode::WorldSpace;
    panel->fairyBatching = true;
    panel->hitTestMode = fgui::HitTestMode::Default;
    panel->SetSortingOrder(kSortingOrder);
    panel->CreateUI();
    frame = panel;
    view = std::make_shared<T>();
    view->Bind(panel->ui());
    view->view->SetScale(-1.f, view->view->scaleY());
    go->SetEulerAngles(WorldEulerAngles());
  }
  ~Hud() override = default;
  Hud(const Hud&) = delete;
  Hud& operator=(const Hud&) = delete;

  engine::Vector3 WorldEulerAngles() const override { return CurrentSceneUiRotation(); }
  fgui::EventListener& OnClick() override { return view->view->onClick; }
  // Disposes the panel's root component.
  virtual void Dispose() {
    if (view && view->view) view->view->Dispose();
  }

 private:
  static constexpr int kSortingOrder = 1;
};
