#pragma once
// Small UI helpers: child lookup by name or path, a child switcher, and a panel stack.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace SimpleUI_Kv {

class Utils {
 public:
  // The first object named `name` among `parent` and its active descendants, depth first: its T, or
  // null when it has none or no active object has that name.
  template <class T>
  static T* FindComponentInChildren(engine::Node* parent, const std::string& name) {
    engine::Node* found = FindActive(parent, name);
    return found ? found->GetComponent<T>() : nullptr;
  }
  // The child at the path of names below `parent`: its T, or null when the path leads nowhere.
  template <class T>
  static T* FindComponentInChildrenByPath(engine::Node* parent, const std::string& path) {
    engine::Node* found = parent ? parent->Find(path) : nullptr;
    return found ? found->GetComponent<T>() : nullptr;
  }

 private:
  static engine::Node* FindActive(engine::Node* node, const std::string& name);
};

// Shows one of several children. The switchable objects and the default index are set where it is
// placed (a scene or template sets them before the component is created); the default is shown then.
class WidgetSwitcher : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Node>> transforms;
  int DefaultIndex = 0;
  engine::Event<bool> EvtEnable;

  int ActiveIndex() const { return activeIndex; }
  int Count() const { return static_cast<int>(transforms.size()); }
  void SetActiveIndex(int i);

 protected:
  void Awake() override { SetActiveIndex(DefaultIndex); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int activeIndex = -100;
};

// The alpha and input switches of a panel's object.
class CanvasGroup : public engine::Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class BasePanel : public engine::Component {
 protected:
  engine::Ref<SimpleUI_Kv::CanvasGroup> canvasGroup;

 public:
  // The canvas group of its object, added on the first read.
  SimpleUI_Kv::CanvasGroup* CanvasGroup();
  virtual void OnEnter() = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnExit() = 0;
};

class ContextManager {
 public:
  void Push(BasePanel*) {}
  void Pop() {}
  // The top of the stack, or null when it is empty.
  BasePanel* PeekOrNull() const { return _contextStack.empty() ? nullptr : _contextStack.back().Get(); }

 private:
  std::vector<engine::Ref<BasePanel>> _contextStack;
};

}  // namespace SimpleUI_Kv
