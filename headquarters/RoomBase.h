#pragma once
// The nine headquarters rooms: a common base over one upgrade sheet per room, the five rooms that
// know their own type, and the rest room class shared by four rooms.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"
#include "headquarters/Company.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Character;
class CompanyRoomSeat;
class HudRoomTouchPop;
class RoomData;

// One room's upgrade sheet read at the room's current level.
struct RoomTable {
  std::function<Money()> upgradeMoney;  // cost of leaving the level; 0 without a row
  std::function<bool()> isMax;
  std::function<int()> maxLevel;
  std::function<std::string()> content;
  std::function<::RoomDisplayModel()> displayModel;
  std::function<bool(int)> hasRow;  // whether the sheet has a row for a level
  explicit operator bool() const { return static_cast<bool>(upgradeMoney); }
};

class RoomBase : public engine::Component {
public:
  enum class RoomType { Management = 0, Reception = 1, Train = 2, Hr = 3, Research = 4, Sofa = 5, Arcade = 6, Sauna = 7, Spa = 8 };

  RoomType type = RoomType::Management;
  std::shared_ptr<RoomData> data;
  engine::Ref<Company> company;
  std::array<engine::Ref<engine::Node>, 4> LevelTree;  // "等级01" .. "等级04"
  engine::Event<RoomBase*, bool> EvtUpgrade;
  engine::Event<RoomBase*, bool> EvtEnable;
  std::function<void()> UpgradeCallback;
  std::string Desc;
  engine::Ref<engine::Node> upgradeUI;
  // The bubble over the room, made on upgradeUI when the room starts (none without its UI package).
  std::unique_ptr<HudRoomTouchPop> hudRoomTouch;

  RoomBase();
  ~RoomBase() override;

  int Level() const;
  void SetLevel(int v);
  bool Enable() const;
  void SetEnable(bool v);

  virtual bool Upgrade();
  virtual Money UpgradeMoney() const;
  virtual bool IsMaxLimit() const;
  virtual int MaxLimitLevel() const;
  virtual Company::UpgradeReason CouldUpgrade() const;
  virtual void TouchRoom() {}
  virtual bool IsUnlock() const;
  virtual void EnableRoom();
  virtual engine::Routine Arrive(Character* man);
  virtual engine::Routine Leave(Character* man);
  virtual std::string ContentDesc() const;
  virtual ::RoomDisplayModel RoomDisplayModel() const;

  // "Max" at the last level, else the money text of the price.
  std::string upgradeValueText() const;

  // The sheet of a room type over the current town's tables, read at this room's level.
  RoomTable BindTable(RoomType kind);

protected:
  void Start() override;
  // After the common start: the room's own set-up.
  virtual void OnRoomStart() {}
  // Shows furniture groups 1..count (the others are left as they are).
  void ShowGroups(int count);
  void ShowOnlyGroup(int number);
  void SetBubblePosition(engine::Vector3 p);

  RoomTable table_;
};

class ManagementRoom : public RoomBase {
protected:
  void Awake() override;
  void OnRoomStart() override;
};

class ReceptionRoom : public RoomBase {
public:
  engine::Ref<engine::Node> manTarget;                // the check-in desk
  std::array<engine::Ref<engine::Node>, 4> Grounds;   // the floors of display models 1..4
  bool Upgrade() override;
  engine::Routine Arrive(Character* man) override;
  engine::Routine Leave(Character* man) override;
  // The floor of a display model.
  void SetGround(::RoomDisplayModel model);

protected:
  void Awake() override;
  void OnRoomStart() override;
};

// Train, Hr and Research: they show their furniture and wait for the player to build them.
template <RoomBase::RoomType Type>
class PlainRoom : public RoomBase {
protected:
  void Awake() override {
    type = Type;
    table_ = BindTable(Type);
  }
  void OnRoomStart() override;
};

class TrainRoom : public PlainRoom<RoomBase::RoomType::Train> {};
class HRRoom : public PlainRoom<RoomBase::RoomType::Hr> {};
class ResearchRoom : public PlainRoom<RoomBase::RoomType::Research> {};

// The four rest rooms; the level load sets their type right after adding it.
class EnergyRoom : public RoomBase {
public:
  engine::Ref<engine::Node> target;
  std::function<float()> delegateHealthRecoveryRate;
  std::vector<engine::Ref<CompanyRoomSeat>> seats;

  // The first seat that is active, whose parent is active, and that is free.
  CompanyRoomSeat* AvailableSeat() const;
  // SpeedUpHealthRecovery of the room's sheet at its level.
  float HealthRecoveryRate() const;
  engine::Node* JumpingPoint() const { return target.Get(); }
  // The direct children of parent in order; nothing when it has none.
  static std::optional<std::vector<engine::Node*>> QuerySubObject(engine::Node* parent);
  engine::Routine Arrive(Character* man) override;
  engine::Routine Leave(Character* man) override;

protected:
  void OnRoomStart() override;
};
