/*
 * Parses seat poses from JSON text into a map keyed by seat kind and answers lookups from that
 * map. FromText checks the document's type, resolves each entry's kind through KindOf and reads
 * its clip and vectors, with defaults for absent parts. The lookups use find and so do not add
 * entries for kinds they miss.
 */
#include "headquarters/RoomSeatAnimationConfig.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace {
// The position in this array is the number cast to E_RoomSeat, so the order must follow the enum's
// values: "Stand" is 0 and "LyingSauna" is 6.
constexpr std::array<const char*, 7> kKindNames = {"Stand",    "StandPlay", "LyingLongSit", "Sit",
                                                    "LyingSpa", "LyingBath", "LyingSauna"};

// Takes a vector whole or not at all: an absent key, a length other than three or a single
// non-number gives the default vector, not a partly filled one.
engine::Vector3 Vec(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_array() || it->size() != 3) return {};
  for (const auto& v : *it)
    if (!v.is_number()) return {};
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}
}  // namespace

int RoomSeatAnimationConfig::KindOf(const std::string& text) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (text == kKindNames[i]) return static_cast<int>(i);
  // Accepts one digit below the table's size: "3" gives 3, the same as "Sit", while "7" and "12"
  // fall through to -1.
  if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + static_cast<int>(kKindNames.size())) return text[0] - '0';
  return -1;
}

engine::ClipPtr RoomSeatAnimationConfig::Clip(E_RoomSeat kind) const {
  auto it = animations.find(kind);
  return it == animations.end() ? nullptr : it->second.clip;
}

engine::Vector3 RoomSeatAnimationConfig::Offset(E_RoomSeat kind) const {
  auto it = animations.find(kind);
  return it == animations.end() ? engine::Vector3{} : it->second.Offset;
}

engine::Vector3 RoomSeatAnimationConfig::Rotation(E_RoomSeat kind) const {
  auto it = animations.find(kind);
  return it == animations.end() ? engine::Vector3{} : it->second.Rotation;
}

std::shared_ptr<RoomSeatAnimationConfig> RoomSeatAnimationConfig::FromText(const std::string& text) {
  // The false argument turns off parse exceptions; malformed text then yields a discarded value,
  // which fails the is_object check below and ends in null.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || doc.value("type", std::string()) != TypeName) return nullptr;
  auto config = std::make_shared<RoomSeatAnimationConfig>();
  auto list = doc.find("animations");
  // A document of the right type without a list is a valid, empty table, not a failure.
  if (list == doc.end() || !list->is_array()) return config;
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    const auto kindIt = entry.find("kind");
    // The kind may be a string or an integer. An integer is turned into text so that both forms
    // pass through KindOf: 6 becomes "6" and then kind 6. Other JSON types leave the text empty,
    // which matches no name, and the entry is skipped.
    const std::string kindText = kindIt == entry.end() ? std::string()
                                 : kindIt->is_string() ? kindIt->get<std::string>()
                                 : kindIt->is_number_integer() ? std::to_string(kindIt->get<int>())
                                                               : std::string();
    const int kind = KindOf(kindText);
    if (kind < 0) {
      engine::Log::Warning("RoomSeatAnimationConfig: unknown seat kind '" + kindText + "', entry skipped");
      continue;
    }
    RoomSeatAnimation pose;
    // Without a clip object the pose keeps a null clip but still gets its offset and rotation.
    if (auto clip = entry.find("clip"); clip != entry.end() && clip->is_object()) {
      auto c = std::make_shared<engine::AnimationClip>();
      c->name = clip->value("name", std::string());
      c->length = clip->value("length", 0.0f);
      c->loop = clip->value("loop", false);
      pose.clip = std::move(c);
    }
    pose.Offset = Vec(entry, "offset");
    pose.Rotation = Vec(entry, "rotation");
    // Assigning by key means that a later entry of the same kind replaces an earlier one.
    config->animations[static_cast<E_RoomSeat>(kind)] = std::move(pose);
  }
  return config;
}
