#pragma once
// One hired rider of the town: its four state routines, bag, energy, speed and deliveries.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/SaveData.h"
#include "data/TableEnums.h"
#include "data/TableRows.h"
#include "delivery/ManTrail.h"
#include "platform/components/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/navigation/NavMeshAgent.h"

class Merchant;
class Rest;
class Resident;
class Carrier;
class DeliveryAnimator;
class IRiderAppearanceAble;
class RiderHeadUI;

// What a restaurant and the rider manager ask of a rider.
class IDeliverable {
public:
  virtual ~IDeliverable() = default;
  virtual void RecvTask(::Merchant* m) = 0;
  virtual void RecvOrder(std::shared_ptr<OrderData> order) = 0;
  virtual bool Upgrade() = 0;
  virtual void PackageEnd() = 0;
  virtual bool CanPackageMore() = 0;
};

// What the rider page shows of a rider.
class Monitorable {
public:
  virtual ~Monitorable() = default;
  virtual float Speed() const = 0;
  virtual int Level() const = 0;
  virtual ::Quality Quality() const = 0;
  virtual std::string Name() const = 0;
  virtual bool isRest() const = 0;
  virtual int Energy() const = 0;
  virtual void SetEnergy(int value) = 0;
  virtual Money NextLevelCost() const = 0;
  virtual OrderList& Orders() = 0;
};

class DeliveryRider : public engine::Component, public IDeliverable, public Monitorable {
public:
  enum class States { ToDelivery = 0, ToMerchant = 1, ToRest = 2, ToHome = 3 };

  // Arrival distances and the full-speed boost.
  static constexpr float kArriveDistance = 2.0f;
  static constexpr float kArriveResidentDistance = 3.0f;
  static constexpr float kFullSpeedBonus = 20.0f;
  static constexpr float kIdlePoll = 0.5f;
  static constexpr float kTakeSeconds = 1.6666666f;
  static constexpr float kThrowSeconds = 1.0f;

  ::Quality quality = ::Quality::Normal;
  int DefaultEnergy = 100;
  int DefaultEnergyAdd = 5;
  int DefaultEnergyReduce = 50;
  int m_energyReduceThisPacking = 0;
  int energy = 100;
  engine::Ref<engine::Node> Model;
  States state = States::ToRest;
  std::shared_ptr<DeliverymanData> data;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Collider> collider;
  const DeliveryManQualitySpeedRow* speedRow = nullptr;
  const DeliveryManUpgradeRow* upgradeRow = nullptr;
  engine::Ref<::Merchant> merchant;
  engine::Ref<::Rest> Rest;
  std::shared_ptr<::Carrier> Carrier;
  engine::Ref<DeliveryAnimator> OnCarrierAnimator;
  bool ExsistInCompany = false;
  std::vector<int> BagMaxSizes{1, 2, 3, 4, 5};
  std::unique_ptr<IRiderAppearanceAble> Appearance;
  int BagMaxSize = 1;

  // Does the rider's delivery work; the rider's own operations forward to it.
  class DeliverableImpl : public IDeliverable {
  public:
    explicit DeliverableImpl(DeliveryRider* r) : rider(r) {}
    void RecvTask(::Merchant* m) override;
    void RecvOrder(std::shared_ptr<OrderData> order) override;
    bool Upgrade() override;
    void PackageEnd() override;
    bool CanPackageMore() override;

    engine::Ref<DeliveryRider> rider;
  };

  std::unique_ptr<IDeliverable> deliverableImplementation;
  std::vector<engine::Ref<ManTrail>> trails;
  engine::Ref<engine::Node> panelGameObject;
  std::unique_ptr<RiderHeadUI> hud;

  DeliveryRider();
  ~DeliveryRider() override;

  // Set-up right after the rider manager made the object.
  virtual void Init(std::shared_ptr<DeliverymanData> record);

  void RecvTask(::Merchant* m) override;
  void RecvOrder(std::shared_ptr<OrderData> order) override;
  bool Upgrade() override;
  void PackageEnd() override;
  bool CanPackageMore() override;

  // One hand-over animation at the restaurant.
  engine::Routine TakePack(engine::Vector3 from, engine::Vector3 to, ::Quality orderQuality);
  // One delivery animation at a residential building.
  engine::Routine ThrowPack(engine::Vector3 from, engine::Vector3 to, ::Quality orderQuality);

  float Speed() const override;
  int Level() const override { return data ? data->Level() : 1; }
  void SetLevel(int v);
  ::Quality Quality() const override { return quality; }
  void SetQuality(::Quality q);
  std::string Name() const override { return data ? data->PrefabName() : std::string(); }
  bool isRest() const override { return state == States::ToRest || state == States::ToHome; }
  // Never above 100 when read, never below 0 when written.
  int Energy() const override;
  void SetEnergy(int value) override;
  // The largest signed 64-bit value at the table's last level.
  Money NextLevelCost() const override;
  OrderList& Orders() override;
  bool CouldUpgrade() const;

  // Destroys the rider's children, its save record and its object.
  void Dismissal();
  // On layer "Default" (shown) or "公司内部" (hidden at a branch or the headquarters).
  void SetVisible(bool visible);
  void Running(bool flag);
  // The two body trails show exactly on the effect vehicles.
  void TtailSwitch();
  ::Vehicle CarrierType();
  void SetCarrierType(::Vehicle kind);
  // The clip layer 0 of the body animator plays now; empty without one.
  std::string AnimationName() const;
  void SceneHelper_OnPostFinishSceneLoad(const std::string& /*scene*/) { SetEnabled(true); }

  // Stars shown and the tip of one delivery; the coin is made only when coin is true.
  struct Receipt {
    int stars = 5;
    bool coin = false;
    Money tip;
  };
  static Receipt Settle(::Quality riderQuality, ::Quality orderQuality, float income, float tipRate);

  static constexpr const char* kBodyTrail =
      "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Ttail_Body";
  static constexpr const char* kHatTrail =
      "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head/Ttail_Hat";

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  engine::NavMeshAgent& Agent() const;
  const DeliveryManQualitySpeedRow& SpeedRow() const;
  void EnsureCarrier();
  bool Arrived(float distance) const;
  void SavePose();
  void StartStateRoutine(engine::Routine routine);
  void AddSelfToIdle();
  engine::Routine WalkTo(std::function<engine::Vector3()> destination, float distance);
  engine::Routine ToRestRoutine();
  engine::Routine ToMerchantRoutine();
  engine::Routine ToDeliveryRoutine();
  engine::Routine ToHomeRoutine();
  engine::Routine Settlement(engine::Ref<Resident> resident);
  engine::Routine Charging();
};
