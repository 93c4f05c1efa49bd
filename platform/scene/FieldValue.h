#pragma once
// Conversion of serialized field values (JSON) to C++ field types. A bad value throws FieldError
// with a short reason.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace engine {

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field setter may ask of the file being built.
class FieldContext {
public:
  virtual ~FieldContext() = default;
  // The object at a path of the file ({"ref": PATH}); throws FieldError when it does not resolve.
  // While a file is only being checked, returns null for paths that exist.
  virtual Node* ResolveObject(const std::string& path) = 0;
  // While checking: throws FieldError unless the object at path will carry a component that
  // matches. Building needs no such check (the object is there to ask).
  virtual void CheckComponent(const std::string& path, const std::function<bool(const Component&)>& matches) {
    (void)path;
    (void)matches;
  }
};

namespace field {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

inline void Expect(bool ok, const char* what) {
  if (!ok) throw FieldError(std::string("expected ") + what);
}

inline std::vector<float> Floats(const nlohmann::json& v, std::size_t n, const char* what) {
  Expect(v.is_array() && v.size() == n, what);
  std::vector<float> out;
  for (const auto& e : v) {
    Expect(e.is_number(), what);
    out.push_back(e.get<float>());
  }
  return out;
}

Node* RefTarget(const nlohmann::json& v, FieldContext& ctx);

template <typename T>
T Convert(const nlohmann::json& v, FieldContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    Expect(v.is_boolean(), "true or false");
    return v.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    Expect(v.is_number_integer(), "an integer");
    return static_cast<T>(v.get<int>());
  } else if constexpr (std::is_integral_v<T>) {
    Expect(v.is_number_integer(), "an integer");
    return v.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    Expect(v.is_number(), "a number");
    return v.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    Expect(v.is_string(), "a string");
    return v.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    auto f = Floats(v, 2, "[x, y]");
    return Vector2{f[0], f[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    auto f = Floats(v, 3, "[x, y, z]");
    return Vector3{f[0], f[1], f[2]};
  } else if constexpr (std::is_same_v<T, Vector4>) {
    auto f = Floats(v, 4, "[x, y, z, w]");
    return Vector4{f[0], f[1], f[2], f[3]};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    auto f = Floats(v, 4, "[x, y, z, w]");
    return Quaternion{f[0], f[1], f[2], f[3]};
  } else if constexpr (std::is_same_v<T, Color>) {
    auto f = Floats(v, 4, "[r, g, b, a]");
    return Color{f[0], f[1], f[2], f[3]};
  } else if constexpr (IsVector<T>::value) {
    Expect(v.is_array(), "a list");
    T out;
    for (const auto& e : v) out.push_back(Convert<typename T::value_type>(e, ctx));
    return out;
  } else if constexpr (IsRef<T>::value) {
    using E = typename IsRef<T>::Element;
    Node* node = RefTarget(v, ctx);
    if constexpr (std::is_same_v<E, Node>) {
      return T(node);
    } else {
      // A component reference: the first component of that type on the object.
      if (!node) {
        if (!v.is_null())
          ctx.CheckComponent(v["ref"].get<std::string>(),
                             [](const Component& c) { return dynamic_cast<const E*>(&c) != nullptr; });
        return T();
      }
      E* c = node->template GetComponent<E>();
      if (!c) throw FieldError("object '" + node->Name() + "' has no component of the referenced type");
      return T(c);
    }
  } else {
    static_assert(sizeof(T) == 0, "no conversion from a serialized value to this field type");
  }
}

}  // namespace field
}  // namespace engine
