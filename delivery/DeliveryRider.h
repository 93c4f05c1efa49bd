#pragma once
// One hired rider of the town: its four state routines, bag, energy, speed and deliveries.
#include <memory>
#include <string>

#include "data/SaveData.h"
#include "data/TableEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Merchant;

class DeliveryRider : public engine::Component {
public:
  ::Quality quality = ::Quality::Normal;
  std::shared_ptr<DeliverymanData> data;
  engine::Ref<::Merchant> merchant;
  int BagMaxSize = 1;
  bool ExsistInCompany = false;

  // Set-up right after the rider manager made the object.
  virtual void Init(std::shared_ptr<DeliverymanData> record);

  virtual void RecvTask(::Merchant* m);
  virtual void RecvOrder(std::shared_ptr<OrderData> order);
  virtual void PackageEnd();
  virtual bool CanPackageMore();
  // One hand-over animation at the restaurant.
  engine::Routine TakePack(engine::Vector3 from, engine::Vector3 to, ::Quality orderQuality);

  virtual std::string Name() const { return data ? data->PrefabName() : std::string(); }
  virtual int Level() const { return data ? data->Level() : 1; }
  // Destroys the rider's children, its save record and its object.
  void Dismissal();
};
