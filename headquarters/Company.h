#pragma once
// The headquarters building of the town ("公司"): the one way the game changes money, player level
// and order count, the riders' spawn point, and the income of the other unlocked towns.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Money.h"
#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"

class CompanyData;
class CityTriggerSystem;
class TaskSystem;

using engine::NotSupportedError;

class Company : public Building {
public:
  enum class UpgradeReason : std::int32_t { OK = 0, NotRow = 1, NotEnough = 2, Limit = 3, Unknown = 4 };

  static constexpr float kOtherTownsIncomeSeconds = 180.0f;

  engine::Ref<engine::Node> bornPos;
  std::array<engine::Ref<engine::Node>, 4> bornPosList;
  std::shared_ptr<CompanyData> companyData;
  engine::Ref<CityTriggerSystem> cityTriggerEvent;
  engine::Event<Company*, const Money&> EvtGoldChangeHandler;  // never raised here
  engine::Event<Company*, int> EvtOrderCountAdded;
  std::int64_t orderGold = 0;
  engine::Ref<TaskSystem> MainlineTask;

  static engine::Ref<Company> _Instance;
  static Company* Instance() { return _Instance.Get(); }
  static void SetInstance(Company* c) { _Instance = c; }

  // Costs, plain income and developer tools: stored as given, no bound.
  const Money& Gold() const;
  void SetGold(const Money& value);
  // Rewards: a rise only (doubled under the double-revenue boost); a fall throws NotSupportedError.
  Money GoldByHand() const { return Gold(); }
  void SetGoldByHand(const Money& value);
  // Penalties: never below 0, nothing when the money is already 0 or less.
  void GoldCost(const Money& num);

  int PlayerLevel() const;
  void SetPlayerLevel(int v);
  bool CouldPlayerUpgrade() const;
  bool PlayerUpgrade();

  std::int64_t OrderCount() const;
  void AddOrderCount(int n);

  int MergeGameCount() const;
  void SetMergeGameCount(int v);
  int curGuideIndex() const;
  void SetcurGuideIndex(int v);
  int CurEnableRest() const;
  void SetCurEnableRest(int v);

  engine::Vector3 GetCompanyPos() const;
  // Shows exterior model `level` (1..4) and takes its spawn point.
  void SetBuildingModel(int level, bool play);
  void TouchBuilding() override;

  void AddOrderGold(long add);
  std::int64_t OrderGold() const { return orderGold; }
  int PreMinuteCount() const { return 0; }
  Money PreMinuteGold() const { return Money(0); }
  int _TotalRunDay() const;
  float _TotalRunDayTime() const;
  void AddDetaTime(float dt);
  UpgradeReason CouldUpgradeAdvertising() const;
  // Fires "Play" on the first animator and plays the first particle system among the descendants.
  void UpgradeEffect();

  // One payment of the other unlocked towns' income (the routine pays it every 180 s).
  Money OtherTownsIncome() const;
  void PayOtherTownsIncome();

protected:
  void Awake() override;
  void Start() override;

private:
  engine::Routine IncomeRoutine();
  CompanyData& Data() const;
};
