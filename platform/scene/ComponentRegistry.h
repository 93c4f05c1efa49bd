#pragma once
// Component types by name, for scene and template files: a factory and the setters of the
// serialized fields, declared once per type:
//
//   registry.Register<Road>("Road").Field("restName", &Road::restName);
//   registry.Register<Camera>("Camera").Field("depth", &Camera::SetDepth);
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/scene/FieldValue.h"

namespace engine {

using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, FieldSetter> fields;

  const FieldSetter* FindField(const std::string& field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : &it->second;
  }
};

template <typename T>
class ComponentTypeBuilder {
public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  // A public data member (of T or a base of T).
  template <typename C, typename V>
    requires(std::is_base_of_v<C, T> && !std::is_function_v<V>)
  ComponentTypeBuilder& Field(const std::string& name, V C::*member) {
    type_.fields[name] = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
      static_cast<T&>(c).*member = field::Convert<V>(v, ctx);
    };
    return *this;
  }
  // A setter method (of T or a base of T).
  template <typename C, typename V>
    requires std::is_base_of_v<C, T>
  ComponentTypeBuilder& Field(const std::string& name, void (C::*setter)(V)) {
    using Value = std::remove_cvref_t<V>;
    type_.fields[name] = [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) {
      (static_cast<T&>(c).*setter)(field::Convert<Value>(v, ctx));
    };
    return *this;
  }
  // Any conversion of one's own.
  ComponentTypeBuilder& Field(const std::string& name,
                              std::function<void(T&, const nlohmann::json&, FieldContext&)> set) {
    type_.fields[name] = [set = std::move(set)](Component& c, const nlohmann::json& v, FieldContext& ctx) {
      set(static_cast<T&>(c), v, ctx);
    };
    return *this;
  }

private:
  ComponentType& type_;
};

class ComponentRegistry {
public:
  // Registers (or replaces) a type under a name.
  template <typename T>
  ComponentTypeBuilder<T> Register(const std::string& name) {
    ComponentType& t = types_[name];
    t.name = name;
    t.fields.clear();
    t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return ComponentTypeBuilder<T>(t);
  }
  const ComponentType* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }
  bool Contains(const std::string& name) const { return types_.count(name) != 0; }

  // The registry scene files use; the platform's own components are registered on first use.
  static ComponentRegistry& Global();

private:
  std::map<std::string, ComponentType> types_;
};

// Camera, the colliders, the navigation agent and surface, AudioSource, Animator, the video player and the
// canvas UI (Canvas, Text, Button, Image, RectTransform, CanvasScaler, GridLayoutGroup).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace engine
