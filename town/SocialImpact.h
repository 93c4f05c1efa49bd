#pragma once
// The town's road and advertising levels on "SceneObject", bought one level at a time.
#include <memory>

#include "data/Money.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "town/TownWallet.h"

class SocialImpactData;
class Company;

class SocialImpact : public engine::Component {
public:
  static constexpr int kMaxRoadLevel = 3;

  // Gets or adds the manager on the level object; null while no level is loaded.
  static SocialImpact* Instance();

  int defaultRoadLevel = 1;
  int defaultAdLevel = 1;
  std::shared_ptr<SocialImpactData> data;
  engine::Ref<Company> _company;

  // The current town's saved levels.
  int RoadLevel() const;
  void SetRoadLevel(int v);
  int AdLevel() const;
  void SetAdLevel(int v);
  void RoadUnlockNum(int& unlock, int& sum) const;
  void AdUnlockNum(int& unlock, int& sum) const;
  // -1 when there is no row.
  Money UpgradeRoadCost() const;
  Money UpgradeAdCost() const;
  UpgradeReason CouldUpgradeRoad() const;
  UpgradeReason CouldUpgradeAd() const;
  bool UpgradeRoad();
  bool UpgradeAd();
  int AdPer() const;
  float RoadSpeedUp() const;
  float TipMoneyUp() const;

protected:
  void Awake() override;
  void Start() override;

private:
  SocialImpactData* Data() const;
};
