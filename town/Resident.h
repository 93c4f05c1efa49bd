#pragma once
// A residential building: the destination of orders, its rating bubble and its tip coins.
#include <memory>
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/scene/SceneFile.h"
#include "town/Building.h"

namespace engine {
class Animator;
}
class HudResident;
class Rest;
class Reward;

class Resident : public Building {
public:
  static constexpr const char* kCoinPrefab = "Prefabs/Reward";
  static constexpr const char* kAnimTrigger = "Duang";
  // Coins a building holds at most.
  static constexpr int kMaxCoins = 4;
  // A new coin starts this far above the newest one (or the building).
  static constexpr float kCoinDropHeight = 20;
  static constexpr float kBounceSeconds = 2;

  engine::Ref<Rest> rest;
  engine::Ref<engine::Node> panelOnHead;  // not used
  std::shared_ptr<const engine::SceneDocument> CoinPrefab;
  engine::Ref<engine::Animator> animator;
  float animator_cd = 0;
  engine::Ref<engine::Node> expression;  // the rating panel
  std::shared_ptr<HudResident> hud;

  ~Resident() override;

  // The area's branch is built.
  bool IsUnlock() const;
  // Shows the income of a delivered order over the building and answers it; credits nothing.
  float ThrowGold(::Quality quality);
  // The rating bubble with `good` good stars of five for `duration` seconds.
  engine::Routine ShowStar(int good, float duration);
  // Drops a tip coin worth `gold`.
  void AddTippingCoin(const Money& gold);
  // Picks the newest coin still lying here by hand.
  void TouchBuilding() override;
  // Bounces the building for a moment.
  void Duang();
  // The rising parcel over the building.
  void MakeMoveUpPack(::Quality quality);
  const std::vector<engine::Ref<Reward>>& Coins() const { return coinShouldShow; }

protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override { expression = nullptr; }

  std::vector<engine::Ref<Reward>> coinShouldShow;

private:
  void MakePanel();
  void OnCoinPicked(Reward* coin);
};
