#pragma once
// The level's riders on "SceneObject": spawning from the save, the idle queue, hiring, firing and
// the rider events.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/SaveData.h"
#include "delivery/CardPoolBig.h"
#include "delivery/DeliveryRider.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Merchant;

class DeliverymanMgr : public engine::Component {
public:
  // Gets or adds the manager on the level object; null while no level is loaded.
  static DeliverymanMgr* Instance();

  // A hired rider has been made (end of the hiring frame).
  engine::Event<DeliveryRider*> EvtInstantiateComplete;
  // A rider has been fired (end of the firing frame, its object already gone; its name still reads).
  engine::Event<DeliveryRider*> EvtDisMissComplete;
  // A rider has been hired (at once).
  engine::Event<DeliveryRider*> EvtHiredComplete;
  // Raised by the rider itself when it levels up.
  engine::Event<DeliveryRider*> EvtUpgrade;

  // The town's recruitable cards; made with the manager.
  std::unique_ptr<CardPoolBig> CardPool;

  // Makes one rider from its save record at its saved pose; null when its card has no row or the
  // template cannot be made.
  engine::Node* InstantiateDeliveryman(const std::shared_ptr<DeliverymanData>& record);

  void AddIdleDeliveryman(DeliveryRider* rider);
  // The rider idle longest gets the restaurant's task and leaves the idle list; null when none is idle.
  DeliveryRider* InvateDeliveryman(Merchant* merchant);

  // Hires the card's rider at the headquarters; null when it is owned already or has no card row.
  DeliveryRider* CreateNewDeliveryman(const std::string& name);
  // Fires the record's rider: object, record and carried orders go, the card returns to the pool.
  void DismissalDeliveryman(const std::shared_ptr<DeliverymanData>& record);

  DeliveryRider* GetDeliveryManByName(const std::string& name) const;
  // The owned rider at that place of the enumeration order; null outside.
  DeliveryRider* GetDeliverymanByIndex(int index) const;
  // Every owned rider, in enumeration order: the order they were added, except that a rider added
  // after firings takes the place of the most recently fired rider whose place is still vacant.
  void ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const;
  int AllDeliveryMenCount() const;
  // Owned riders whose level is at least the given one.
  int GetManCountLimitLevel(int level) const;

  // Enters a rider made elsewhere under its card name (tools and tests that build riders by hand).
  void Add(DeliveryRider* rider);

  // Riders waiting for a restaurant, oldest first.
  std::vector<DeliveryRider*> IdleMen() const;

protected:
  void Awake() override;
  void Start() override;

private:
  // One place of the enumeration order; a fired rider leaves its place vacant for the next one.
  struct Slot {
    std::string name;
    engine::Ref<DeliveryRider> rider;
    bool used = false;
  };

  void Enter(const std::string& name, DeliveryRider* rider);
  void Vacate(const std::string& name);
  const Slot* SlotOf(const std::string& name) const;
  engine::Routine RaiseAtEndOfFrame(engine::Event<DeliveryRider*>* evt, engine::Ref<DeliveryRider> rider,
                                    DeliveryRider* raw, bool destroyFirst);

  std::vector<engine::Ref<DeliveryRider>> idleMans_;
  std::vector<Slot> slots_;
  std::vector<std::size_t> vacant_;  // most recently vacated last
  std::unordered_map<std::string, std::size_t> byName_;
};
