#pragma once
// A native component that carries a script object, so that script classes deriving from the
// script component base live on scene objects with the engine's hooks. Script classes are
// tables made by class(name, base); their instances have the class as metatable index.
#include "platform/core/Component.h"
#include "platform/script/ScriptDomain.h"

#include <memory>
#include <string>

namespace engine {

class ScriptComponentAdaptor : public Component {
public:
  ~ScriptComponentAdaptor() override;

  // Takes the script object at `index` and becomes its native counterpart; false (logged) when
  // the script side could not take the link.
  bool Link(const std::shared_ptr<ScriptDomain>& domain, int index, std::string componentName);
  bool Linked() const { return instanceRef_ >= 0; }
  const std::string& ComponentName() const { return componentName_; }
  std::size_t HashCode() const { return reinterpret_cast<std::size_t>(this); }
  // Pushes the script object (nil when unlinked).
  void PushInstance(lua_State* L) const;
  // Whether the script object's class is exactly the class table at `index`.
  bool InstanceIs(lua_State* L, int classIndex) const;
  // The creation hook, run by hand once the script object is linked.
  void RunCreationHook() { Awake(); }

protected:
  void Awake() override { CallHook("Awake"); }
  void OnEnable() override { CallHook("OnEnable"); }
  void Start() override { CallHook("Start"); }
  void Update() override { CallHook("Update"); }
  void LateUpdate() override { CallHook("LateUpdate"); }
  void OnDisable() override { CallHook("OnDisable"); }
  void OnDestroy() override { CallHook("OnDestroy"); }

private:
  void CallHook(const char* name);

  std::weak_ptr<ScriptDomain> domain_;
  int instanceRef_ = -1;
  std::string componentName_;
};

namespace script {

// Installs class(name, base) and the script component base under CrossBinding.MonoBehaviour.
void InstallClassSupport(ScriptDomain& domain);
// Installs another cross-binding base: a class table CrossBinding.<name>.
void InstallCrossBindingBase(ScriptDomain& domain, const char* name);
// True when the value at `index` is a class table deriving from the script component base.
bool IsScriptComponentClass(lua_State* L, int index);
// The class name of a class table ("" for anything else).
std::string ClassName(lua_State* L, int index);

}  // namespace script
}  // namespace engine
