#pragma once
// The incidents' floating reward numbers and their effects.
#include <string>

#include "data/Money.h"
#include "platform/core/Math.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace IncidentEffects {

inline constexpr const char* kSmoke = "Effect/Particle/Fx_Smoke_Small";
inline constexpr const char* kTapMark = "Effect/Particle/P_Dianji_V";
inline constexpr const char* kSwipeMark = "Effect/Particle/P_Dianji";
// Effects that are not their incident's children go after this long.
inline constexpr float kLooseEffectLife = 3.f;

// "CoinUI" at a world position (under `parent` when given) showing "+reward", rising as a
// routine of `runner` and then gone.
engine::Node* RisingReward(engine::Component* runner, engine::Node* parent, engine::Vector3 at, const Money& reward);
// "CoinUI" at a local position under `parent` showing "+reward", staying put.
engine::Node* StillReward(engine::Node* parent, engine::Vector3 local, const Money& reward);
// The small smoke at a world pose, under `parent` when given (otherwise removed after a while).
engine::Node* Smoke(engine::Node* parent, engine::Vector3 at, engine::Quaternion rotation);
// An effect template as a child of `parent`.
engine::Node* Attach(const std::string& path, engine::Node* parent);

}  // namespace IncidentEffects
