#pragma once
// Field tables of the row classes: one descriptor per column (name, cell setter, JSON view), generated
// once per row type from the row's member list, so no sheet needs a hand-written switch.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"
#include "platform/core/Errors.h"

// A text cell: nullopt when no cell set it, which differs from the empty text of an empty cell.
using TableText = std::optional<std::string>;

// An enumeration cell that is empty or names no member. It stops the sheet being read.
class TableEnumError : public engine::ArgumentError {
public:
  explicit TableEnumError(const std::string& what) : engine::ArgumentError(what) {}
};

namespace table_cell {

// Each converter sets dst; on a conversion failure it writes the "[Excel] strValue=" line and sets zero.
void Set(std::string& dst, std::string_view cell);
void Set(TableText& dst, std::string_view cell);
void Set(int& dst, std::string_view cell);
void Set(std::int64_t& dst, std::string_view cell);
void Set(float& dst, std::string_view cell);
void Set(Money& dst, std::string_view cell);

// Enumeration text: a member name (exact case, spaces around ignored) or a decimal number.
// nullopt for an empty cell or a name that is no member.
std::optional<int> ParseEnumNumber(std::string_view cell);
std::string_view TrimSpace(std::string_view s);

template <class E>
  requires std::is_enum_v<E>
void Set(E& dst, std::string_view cell) {
  std::string_view t = TrimSpace(cell);
  if (auto m = EnumFromName<E>(t)) {
    dst = *m;
    return;
  }
  if (auto n = ParseEnumNumber(t)) {
    dst = static_cast<E>(*n);
    return;
  }
  dst = E{};
  throw TableEnumError("\"" + std::string(cell) + "\" is no member of " + std::string(EnumMembers<E>::Name));
}

void ToJson(nlohmann::ordered_json& j, const std::string& v);
void ToJson(nlohmann::ordered_json& j, const TableText& v);
void ToJson(nlohmann::ordered_json& j, int v);
void ToJson(nlohmann::ordered_json& j, std::int64_t v);
void ToJson(nlohmann::ordered_json& j, float v);
void ToJson(nlohmann::ordered_json& j, const Money& v);
void ToJsonInt(nlohmann::ordered_json& j, int v);
template <class E>
  requires std::is_enum_v<E>
void ToJson(nlohmann::ordered_json& j, E v) {
  ToJsonInt(j, static_cast<int>(v));
}

template <class T> constexpr bool IsMember(const T&) { return true; }
template <class E>
  requires std::is_enum_v<E>
bool IsMember(const E& v) {
  return EnumIsMember(v);
}

template <class T> constexpr std::string_view TypeName() {
  if constexpr (std::is_same_v<T, int>) return "Int32";
  else if constexpr (std::is_same_v<T, std::int64_t>) return "Int64";
  else if constexpr (std::is_same_v<T, float>) return "Single";
  else if constexpr (std::is_same_v<T, Money>) return "BigInteger";
  else if constexpr (std::is_enum_v<T>) return EnumMembers<T>::Name;
  else return "String";
}

}  // namespace table_cell

template <class R> struct TableField {
  std::string_view name;
  std::string_view typeName;
  bool isEnum;
  void (*set)(R&, std::string_view cell);
  void (*toJson)(const R&, nlohmann::ordered_json& out);
  // False for an enumeration value that no member has (the lint refuses those).
  bool (*isMember)(const R&);
};

template <class R> struct TableFields {
  std::string_view rowName;
  std::vector<TableField<R>> fields;
};

template <class R, auto Member> TableField<R> MakeTableField(std::string_view name) {
  using T = std::remove_cvref_t<decltype(std::declval<R&>().*Member)>;
  return TableField<R>{
      name,
      table_cell::TypeName<T>(),
      std::is_enum_v<T>,
      [](R& r, std::string_view cell) { table_cell::Set(r.*Member, cell); },
      [](const R& r, nlohmann::ordered_json& out) { table_cell::ToJson(out, r.*Member); },
      [](const R& r) { return table_cell::IsMember(r.*Member); },
  };
}

// A row class lists its columns once as MF_ROW_<Class>(F) with F(type, name) entries; these expand it
// into the member declarations and into the field table.
#define MF_TABLE_MEMBER(T, N) T N{};
#define MF_TABLE_FIELD_ENTRY(T, N) MakeTableField<Self, &Self::N>(#N),
#define MF_TABLE_ROW_MEMBERS(R) \
  MF_ROW_##R(MF_TABLE_MEMBER) static const TableFields<R>& Fields();
#define MF_TABLE_ROW_FIELDS(R)                                                   \
  const TableFields<R>& R::Fields() {                                            \
    using Self = R;                                                              \
    static const TableFields<R> table{#R, {MF_ROW_##R(MF_TABLE_FIELD_ENTRY)}};   \
    return table;                                                                \
  }
