/*
 * Keeps lookup tables for the town's branches and residents. Init empties them, the Register
 * methods fill them and the queries read them. Branches sit both in an ordered list and in a name
 * map, residents in a name map plus a list of names. Entries are references resolved at query
 * time, so a registered name can still give null. Riders are not registered but searched for in
 * the engine on each call.
 */
#include "town/SceneQuery.h"

#include "delivery/DeliveryRider.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/device/Random.h"
#include "town/LevelManagerCache.h"
#include "town/TownBuildings.h"

SceneQuery* SceneQuery::Instance() {
  static engine::Ref<SceneQuery> held;
  return CachedLevelManager(held);
}

void SceneQuery::Init() {
  rests_.clear();
  restsByName_.clear();
  residents_.clear();
  residentNames_.clear();
}

void SceneQuery::RegisterRest(Rest* rest) {
  const std::string& name = rest->GetNode()->Name();
  // Thrown before either container is touched, so the list and the name map stay in step.
  if (restsByName_.count(name)) throw engine::ArgumentError("a branch named " + name + " is already registered");
  rests_.emplace_back(rest);
  restsByName_[name] = rest;
}

Rest* SceneQuery::QueryRest(const std::string& name) const {
  auto it = restsByName_.find(name);
  return it == restsByName_.end() ? nullptr : it->second.Get();
}

Rest* SceneQuery::QueryRestByIndex(int index) const {
  // Index 1 is rests_[0]; with three branches registered, 0 and 4 both give null.
  if (index < 1 || index > static_cast<int>(rests_.size())) return nullptr;
  return rests_[index - 1].Get();
}

void SceneQuery::RegisterValidResident(Resident* resident) {
  const std::string& name = resident->GetNode()->Name();
  if (residents_.count(name)) {
    engine::Log::Warning("[ " + name + " ] 这个建筑物已经重名了，请重新命名");
    return;
  }
  residents_[name] = resident;
  residentNames_.push_back(name);
}

Resident* SceneQuery::QueryResident(const std::string& name) const {
  auto it = residents_.find(name);
  return it == residents_.end() ? nullptr : it->second.Get();
}

Resident* SceneQuery::RandomValidResident() const {
  if (residentNames_.empty()) return nullptr;
  // The size itself would be one past the last name, so this relies on Range leaving out its upper
  // bound.
  int i = engine::Random::Global().Range(0, static_cast<int>(residentNames_.size()));
  return QueryResident(residentNames_[i]);
}

std::vector<Resident*> SceneQuery::Residents() const {
  std::vector<Resident*> out;
  for (const std::string& n : residentNames_)
    if (Resident* r = QueryResident(n)) out.push_back(r);
  return out;
}

Rest* SceneQuery::QueryNearestRest(engine::Vector3 position) const {
  Rest* best = nullptr;
  // Also a cut-off: a branch at this distance or farther is not chosen.
  float bestDistance = 9999999;
  for (const auto& ref : rests_) {
    Rest* r = ref.Get();
    // A level of 0 or below counts as not built.
    if (!r || r->GetLevel() <= 0) continue;
    float d = engine::Vector3::Distance(r->ArrivePosWorld(), position);
    if (d < bestDistance) {
      bestDistance = d;
      best = r;
    }
  }
  return best;
}

DeliveryRider* SceneQuery::QueryNearestDeliveryman(engine::Vector3 position) const {
  DeliveryRider* best = nullptr;
  float bestDistance = 9999999;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  for (DeliveryRider* rider : e->FindObjectsOfType<DeliveryRider>()) {
    float d = engine::Vector3::Distance(rider->GetNode()->Position(), position);
    if (d < bestDistance) {
      bestDistance = d;
      best = rider;
    }
  }
  return best;
}

void SceneQuery::MerchantEffectProcessList::AddMerchantEffect(Merchant* merchant, int kind, int begin, int end) {
  // Compared by restaurant alone, so a second effect of another kind is dropped too.
  for (const Entry& e : entries)
    if (e.building.Get() == merchant) return;
  entries.push_back(Entry{merchant, kind, begin, end});
}

Company* SceneQuery::company() const { return Company::Instance(); }

namespace {
// A failed lookup leaves the cache empty, so the next call searches again.
engine::Node* FindCached(engine::Ref<engine::Node>& cache, const char* name) {
  if (!cache) 
    if (engine::Engine* e = engine::Engine::Current()) cache = e->Find(name);
  return cache.Get();
}
}  // namespace

engine::Node* SceneQuery::SubCanvas() { return FindCached(subcanvas_, "SubCanvas"); }
engine::Node* SceneQuery::Popcanvas() { return FindCached(popcanvas_, "PopCanvas"); }
