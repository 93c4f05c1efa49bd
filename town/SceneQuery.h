#pragma once
// The level's town registry: branches in scene order and by name, residents by name, the
// headquarters, and the nearest built branch.
#include <map>
#include <string>
#include <vector>

#include "foundation/Initable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class Rest;
class Resident;
class Company;
class DeliveryRider;
class Merchant;

class SceneQuery : public engine::Component, public Initable {
public:
  // The registry on the level's "SceneObject"; null between levels.
  static SceneQuery* Instance();

  void Init() override;
  // A second branch of the same object name is an error.
  void RegisterRest(Rest* rest);
  Rest* QueryRest(const std::string& name) const;
  // 1-based, in registration order; null outside the range.
  Rest* QueryRestByIndex(int index) const;
  const std::vector<engine::Ref<Rest>>& Rests() const { return rests_; }
  const std::vector<engine::Ref<Rest>>& lstRest() const { return rests_; }

  // The first of two residents with one name stays.
  void RegisterValidResident(Resident* resident);
  Resident* QueryResident(const std::string& name) const;
  Resident* RandomValidResident() const;
  std::vector<Resident*> Residents() const;
  // The nearest built branch by arrival point; the earlier registered one of two equally near.
  Rest* QueryNearestRest(engine::Vector3 position) const;
  // The rider object nearest to the position, the earlier found one of two equally near.
  DeliveryRider* QueryNearestDeliveryman(engine::Vector3 position) const;

  Company* company() const;
  Company* QueryCompany() const { return company(); }
  engine::Node* SubCanvas();
  engine::Node* Popcanvas();

  // The building last built, signed or upgraded (the headquarters sets it when its model changes).
  engine::Ref<engine::Node> LastUpgradeBuilding;

  // Restaurant effects waiting to be shown; kept for scripts, nothing fills it.
  struct MerchantEffectProcessList {
    struct Entry {
      engine::Ref<Merchant> building;
      int kind = 0;  // the restaurant's level-up effect kind: 1 effect, 2 signboard
      int beginLevel = 0, endLevel = 0;
    };
    std::vector<Entry> entries;
    // A restaurant already listed keeps its entry.
    void AddMerchantEffect(Merchant* merchant, int kind, int begin, int end);
    void AddTuple() {}
    void Clear() { entries.clear(); }
  };
  MerchantEffectProcessList merchantEffectProcess;

private:
  std::vector<engine::Ref<Rest>> rests_;
  std::map<std::string, engine::Ref<Rest>> restsByName_;
  std::map<std::string, engine::Ref<Resident>> residents_;
  std::vector<std::string> residentNames_;
  engine::Ref<engine::Node> subcanvas_, popcanvas_;
};
