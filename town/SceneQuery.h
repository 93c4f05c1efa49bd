#pragma once
// The level's town registry: branches in scene order and by name, residents by name.
#include <map>
#include <string>
#include <vector>

#include "foundation/Initable.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class Rest;
class Resident;
class Company;

class SceneQuery : public engine::Component, public Initable {
public:
  // The registry on the level's "SceneObject"; null between levels.
  static SceneQuery* Instance();

  void Init() override;
  // A second branch of the same object name is an error.
  void RegisterRest(Rest* rest);
  Rest* QueryRest(const std::string& name) const;
  const std::vector<engine::Ref<Rest>>& Rests() const { return rests_; }

  Company* company() const;
  Company* QueryCompany() const { return company(); }

  // The building last built, signed or upgraded (the headquarters sets it when its model changes).
  engine::Ref<engine::Node> LastUpgradeBuilding;

private:
  std::vector<engine::Ref<Rest>> rests_;
  std::map<std::string, engine::Ref<Rest>> restsByName_;
  std::map<std::string, engine::Ref<Resident>> residents_;
};
