/*
 * Defines the enumerations of the tables and translates between their members and names. Each
 * enumeration has a hand-kept EnumMembers list, built by two macros, that EnumFromName and
 * EnumName search from the front. A member added to an enumeration must be added to its list as
 * well, or its name is not found and its value counts as unknown. An enumeration with no list does
 * not compile with these functions.
 */
#pragma once
// The enumerations that table cells carry. Cells hold a member name or its number; a number is kept
// even when no member has that value, so every enumeration is an open int.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

// Cells may hold the number, so renumbering a member changes what existing tables mean.
enum class Quality : int { Normal = 0, Advanced = 1, Rare = 2, Legend = 3, Hero = 4 };

// Lower-case member names as the tables write them.
enum class Sex : int { none = 0, male = 1, female = 2 };

enum class RoomDisplayModel : int { None = 0, Model1 = 1, Model2 = 2, Model3 = 3, Model4 = 4 };

enum class Vehicle : int {
  // After none, each vehicle has an odd value and its FX form the next even one.
  none = 0, bicycle = 1, bicycleFX = 2, superbicycle = 3, superbicycleFX = 4, motor = 5, motorFX = 6,
  supermotor = 7, supermotorFX = 8, flymachine = 9, flymachineFX = 10, flycar = 11, flycarFX = 12
};

enum class MissionType : int { MergeGame = 0, Order = 1, DeliveryGot = 2, DeliveryUpgrade = 3, TakeMoney = 4, SpendMoney = 5 };

enum class TaskType : int {
  // Values fall into blocks starting at 0x100, 0x201 and 0x301, with gaps between. There is no
  // member 0, so a zero-initialised TaskType has no name and EnumIsMember gives false for it.
  Management = 0x100, Reception = 0x101, Train = 0x102, Hr = 0x103, Research = 0x104, Sofa = 0x105,
  Arcade = 0x106, Sauna = 0x107, Spa = 0x108,
  DeliveryMan = 0x201, BranchBuilding = 0x202, Restaurant = 0x203, MergeGameCount = 0x204, UnlockCity = 0x205,
  FoodBoxClear = 0x206,
  BranchBuildingUpgrade = 0x301, RestaurantUpgrade = 0x302, DeliveryLevelCount = 0x303, ADUpgrade = 0x304
};

enum class TaskGuide : int {
  None = 0, RoomUpgrade = 0x1001, CallDeliveryMan = 0x1002, TownManagementSign = 0x1003,
  TownManagementUpgrade = 0x1004, MergeGame = 0x1005, ScenesPage = 0x1006, ADPage = 0x1007
};

// Member names and values of each enumeration, in declaration order.
template <class E> struct EnumMembers;

// The member list contains commas, hence the variadic parameter; List takes its length from the
// entries, so there is no count to keep in step.
#define MF_ENUM_MEMBERS(E, ...)                                                             \
  template <> struct EnumMembers<E> {                                                       \
    static constexpr std::string_view Name = #E;                                            \
    static constexpr std::pair<std::string_view, E> List[] = {__VA_ARGS__};                 \
  };

// #m turns the member's own spelling into its table name, so renaming a member changes which cells
// match.
#define MF_M(E, m) std::pair<std::string_view, E>{#m, E::m}
MF_ENUM_MEMBERS(Quality, MF_M(Quality, Normal), MF_M(Quality, Advanced), MF_M(Quality, Rare), MF_M(Quality, Legend),
                MF_M(Quality, Hero))
MF_ENUM_MEMBERS(Sex, MF_M(Sex, none), MF_M(Sex, male), MF_M(Sex, female))
MF_ENUM_MEMBERS(RoomDisplayModel, MF_M(RoomDisplayModel, None), MF_M(RoomDisplayModel, Model1),
                MF_M(RoomDisplayModel, Model2), MF_M(RoomDisplayModel, Model3), MF_M(RoomDisplayModel, Model4))
MF_ENUM_MEMBERS(Vehicle, MF_M(Vehicle, none), MF_M(Vehicle, bicycle), MF_M(Vehicle, bicycleFX),
                MF_M(Vehicle, superbicycle), MF_M(Vehicle, superbicycleFX), MF_M(Vehicle, motor),
                MF_M(Vehicle, motorFX), MF_M(Vehicle, supermotor), MF_M(Vehicle, supermotorFX),
                MF_M(Vehicle, flymachine), MF_M(Vehicle, flymachineFX), MF_M(Vehicle, flycar),
                MF_M(Vehicle, flycarFX))
MF_ENUM_MEMBERS(MissionType, MF_M(MissionType, MergeGame), MF_M(MissionType, Order), MF_M(MissionType, DeliveryGot),
                MF_M(MissionType, DeliveryUpgrade), MF_M(MissionType, TakeMoney), MF_M(MissionType, SpendMoney))
MF_ENUM_MEMBERS(TaskType, MF_M(TaskType, Management), MF_M(TaskType, Reception), MF_M(TaskType, Train),
                MF_M(TaskType, Hr), MF_M(TaskType, Research), MF_M(TaskType, Sofa), MF_M(TaskType, Arcade),
                MF_M(TaskType, Sauna), MF_M(TaskType, Spa), MF_M(TaskType, DeliveryMan),
                MF_M(TaskType, BranchBuilding), MF_M(TaskType, Restaurant), MF_M(TaskType, MergeGameCount),
                MF_M(TaskType, UnlockCity), MF_M(TaskType, FoodBoxClear), MF_M(TaskType, BranchBuildingUpgrade),
                MF_M(TaskType, RestaurantUpgrade), MF_M(TaskType, DeliveryLevelCount), MF_M(TaskType, ADUpgrade))
MF_ENUM_MEMBERS(TaskGuide, MF_M(TaskGuide, None), MF_M(TaskGuide, RoomUpgrade), MF_M(TaskGuide, CallDeliveryMan),
                MF_M(TaskGuide, TownManagementSign), MF_M(TaskGuide, TownManagementUpgrade),
                MF_M(TaskGuide, MergeGame), MF_M(TaskGuide, ScenesPage), MF_M(TaskGuide, ADPage))
#undef MF_M
#undef MF_ENUM_MEMBERS

// The member of that exact name, if any.
template <class E> std::optional<E> EnumFromName(std::string_view name) {
  // The match is case-sensitive: for Sex, "male" is found and "Male" is not. Numbers in text are
  // not handled here: "1" gives nullopt.
  for (const auto& [n, v] : EnumMembers<E>::List)
    if (n == name) return v;
  return std::nullopt;
}

// The name of a member, or empty for a value that no member has.
template <class E> std::string_view EnumName(E value) {
  // The view points at a string literal, so it stays valid for the whole run.
  for (const auto& [n, v] : EnumMembers<E>::List)
    if (v == value) return n;
  return {};
}

// Works because no member name is empty: Quality 4 has the name "Hero" and gives true, 5 has an
// empty name and gives false.
template <class E> bool EnumIsMember(E value) { return !EnumName(value).empty(); }
