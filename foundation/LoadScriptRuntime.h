#pragma once
// Everything hot-fix scripts may use from the native side, registered into the script domain:
// cross-binding bases, callback kinds, callback converters, value types and the JSON helpers.
#include "platform/script/ScriptDomain.h"

#include <memory>
#include <string>
#include <vector>

// The four registration lists. Each records, in order, what it registered in the domain.
template <typename Self>
class ScriptRegistrationList {
public:
  static Self& Instance() {
    static Self instance;
    return instance;
  }
  static void HelperRegister(const std::shared_ptr<engine::ScriptDomain>& domain) { Instance().Register(domain); }
  const std::vector<std::string>& Registered() const { return registered_; }

protected:
  std::vector<std::string> registered_;
};

// Native bases that script classes may derive from or implement.
class RegisterCrossBindingAdaptorHelper : public ScriptRegistrationList<RegisterCrossBindingAdaptorHelper> {
public:
  void Register(const std::shared_ptr<engine::ScriptDomain>& domain);
};

// Callback kinds without a result: any script function may stand for one; the list names the
// shapes native code accepts.
class RegisterMethodDelegateHelper : public ScriptRegistrationList<RegisterMethodDelegateHelper> {
public:
  void Register(const std::shared_ptr<engine::ScriptDomain>& domain);
};

// Callback kinds with a result.
class RegisterFunctionDelegateHelper : public ScriptRegistrationList<RegisterFunctionDelegateHelper> {
public:
  void Register(const std::shared_ptr<engine::ScriptDomain>& domain);
};

// Native callback kinds that a script function is turned into (see ScriptCallback::Convert).
class RegisterDelegateConvertorHelper : public ScriptRegistrationList<RegisterDelegateConvertorHelper> {
public:
  void Register(const std::shared_ptr<engine::ScriptDomain>& domain);
};

class LoadScriptRuntime {
public:
  static void InitializeScriptRuntime(const std::shared_ptr<engine::ScriptDomain>& domain);
};
