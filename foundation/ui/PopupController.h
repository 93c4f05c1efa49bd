#pragma once
// Shows a popup: a view made from a package component on top of the UI root (way UiRoot) or on a
// screen panel of its own object "Popup" (way FUI), or an existing view.
// The close action runs once however often Dispose is called, and Once() wraps the popup's confirm and
// close handlers so a second press during the closing delay does nothing.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ui/PopupGuard.h"
#include "foundation/ui/ScreenPanel.h"
#include "foundation/ui/UiPackageManager.h"
#include "foundation/ui/UiView.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

enum class CreateWay { UiRoot = 0, FUI = 1 };

template <class T>
class PopupController {
 public:
  using DelegateDispose = std::function<void()>;
  using DelegateView = std::function<std::shared_ptr<T>()>;

  engine::Ref<engine::Node> Container;  // way FUI: the popup's own object
  engine::Ref<fgui::UIPanel> panel;      // way FUI: the screen panel on Container
  std::string pName, cName;
  std::shared_ptr<T> view;
  DelegateDispose delegateDispose;
  DelegateView delegateView;

  // Way UiRoot: the component packageName/componentName as a new T on top of the UI root, full screen
  // and kept at the root's size. Way FUI: an object "Popup" with a screen panel (sort order 3) showing
  // the component; the T is made over the panel's root at the first read of View(). A component that
  // does not exist fails the bind (the caller's error).
  PopupController(std::string packageName, std::string componentName, CreateWay way = CreateWay::UiRoot)
      : pName(std::move(packageName)), cName(std::move(componentName)) {
    if (way == CreateWay::UiRoot) {
      view = std::make_shared<T>();
      auto object = fgui::UIPackage::CreateObject(pName, cName);
      view->Bind(object ? object->asCom() : nullptr);
      auto root = fgui::GRoot::inst();
      view->view->MakeFullScreen();
      view->view->AddRelation(root, fgui::RelationType::Size);
      root->AddChild(view->view);
      std::weak_ptr<fgui::GComponent> weak = view->view;
      delegateView = [this] { return view; };
      delegateDispose = [weak] {
        if (auto r = weak.lock()) r->Dispose();
      };
      return;
    }
    CreateGameObject("Popup");
    Init();
    delegateView = [this] {
      if (!view) {
        view = std::make_shared<T>();
        view->Bind(panel ? panel->ui() : nullptr);
      }
      return view;
    };
    delegateDispose = [c = Container, p = panel] { CloseAsync(c, p); };
  }

  // Makes Container a new active object of that name on the layer "FUI".
  void CreateGameObject(const std::string& name) { Container = CreateUiObject(name); }
  // Makes Container the main panel object "FUI_Main" of the current level.
  void CreateGameObject() { Container = UiPackageManager::Instance()->fui; }
  // Adds the popup's screen panel to Container.
  void Init() {
    if (Container) panel = AddScreenPanel(Container.Get(), pName, cName, kSortingOrder);
  }

  // An existing view, full screen on top of the UI root; closing it is the view's own Dispose.
  explicit PopupController(std::shared_ptr<T> v) : view(std::move(v)) {
    auto root = fgui::GRoot::inst();
    view->view->MakeFullScreen();
    root->AddChild(view->view);
    delegateView = [this] { return view; };
    std::weak_ptr<T> weak = view;
    delegateDispose = [weak] {
      if (auto x = weak.lock()) x->Dispose();
    };
  }

  virtual ~PopupController() = default;
  PopupController(const PopupController&) = delete;
  PopupController& operator=(const PopupController&) = delete;

  std::shared_ptr<T> View() { return delegateView(); }

  // Runs the close action; later calls do nothing.
  virtual void Dispose() {
    if (closed_) return;
    closed_ = true;
    if (delegateDispose) delegateDispose();
  }

  // A confirm or close handler of this popup that runs only for the first press of any of them.
  std::function<void()> Once(std::function<void()> action) {
    return PopupGuard::Once(view ? view->asCom() : nullptr, std::move(action));
  }

 private:
  static constexpr int kSortingOrder = 3;

  // Way FUI: the root and the panel go at once, the object 0.01 s later. A failure ends the task and
  // never reaches the caller of Dispose.
  static void CloseAsync(engine::Ref<engine::Node> container, engine::Ref<fgui::UIPanel> p) {
    if (p) {
      p->Dispose();
      engine::Destroy(p);
    }
    if (auto* e = engine::Engine::Current()) e->StartTask(DestroyLater(container));
  }
  static engine::Task DestroyLater(engine::Ref<engine::Node> container) {
    co_await engine::Delay{0.01f};
    if (container) {
      container->SetActive(true);
      engine::Destroy(container);
    }
  }

  bool closed_ = false;
};
