#include "town/SceneQuery.h"

#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "town/TownBuildings.h"

SceneQuery* SceneQuery::Instance() { return SceneHelper::GetOrAddComponent<SceneQuery>(); }

void SceneQuery::Init() {
  rests_.clear();
  restsByName_.clear();
  residents_.clear();
}

void SceneQuery::RegisterRest(Rest* rest) {
  const std::string& name = rest->GetNode()->Name();
  if (restsByName_.count(name)) throw engine::ArgumentError("a branch named " + name + " is already registered");
  rests_.emplace_back(rest);
  restsByName_[name] = rest;
}

Rest* SceneQuery::QueryRest(const std::string& name) const {
  auto it = restsByName_.find(name);
  return it == restsByName_.end() ? nullptr : it->second.Get();
}

Company* SceneQuery::company() const { return Company::Instance(); }
