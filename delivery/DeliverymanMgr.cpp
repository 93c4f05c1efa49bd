#include "delivery/DeliverymanMgr.h"

#include <algorithm>
#include <exception>

#include "data/DataManager.h"
#include "delivery/RiderButtonClicker.h"
#include "foundation/LogSection.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "town/LevelManagerCache.h"

DeliverymanMgr* DeliverymanMgr::Instance() {
  static engine::Ref<DeliverymanMgr> held;
  return CachedLevelManager(held);
}

void DeliverymanMgr::Awake() {
  idleMans_.clear();
  slots_.clear();
  vacant_.clear();
  byName_.clear();
  CardPool = CardPoolBig::Create();
}

// Saved riders come back before the first frame and raise no event.
void DeliverymanMgr::Start() {
  DataManager* town = DataManager::Instance();
  if (!town) return;
  // A copy: a rider's set-up must not disturb the walk over the town's list.
  const std::vector<std::shared_ptr<DeliverymanData>> records = town->GetDeliverymans();
  for (const auto& record : records) {
    // A rider hired between the manager's creation and its first frame is made already.
    const Slot* slot = record ? SlotOf(record->PrefabName()) : nullptr;
    if (slot && slot->rider && slot->rider->data == record) continue;
    InstantiateDeliveryman(record);
  }
}

engine::Node* DeliverymanMgr::InstantiateDeliveryman(const std::shared_ptr<DeliverymanData>& record) {
  if (!record) return nullptr;
  const std::string name = record->PrefabName();
  DataManager* town = DataManager::Instance();
  const DeliveryManCardPoolRow* row = nullptr;
  try {
    if (town) row = &town->DataTablesHelper().QueryMan(name);
  } catch (const std::exception&) {
    row = nullptr;  // a name without a row fails the lookup: the same as no row
  }
  if (!row) {
    engine::Log::Error("找不到外卖员" + name);
    return nullptr;
  }
  if (SlotOf(name)) {
    // One rider per card: a second record of an owned name stays in the save but gets no rider.
    engine::Log::Warning("您已经拥有" + name + "了");
    return nullptr;
  }
  auto tpl = ResLoadManager::Instance()->GetPrefab(row->ToResourcePath());
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Error("找不到外卖员模板" + row->ToResourcePath());
    return nullptr;
  }
  const SavedVector3& p = record->Pos();
  const SavedQuaternion& q = record->Rot();
  // A new record holds an all-zero rotation, which reads as no turn at all.
  engine::Node* obj = loader->Instantiate(*tpl, engine::Vector3{p.x, p.y, p.z},
                                          engine::Quaternion(q.x, q.y, q.z, q.w).Normalized());
  if (!obj) return nullptr;
  obj->SetName(name);
  DeliveryRider* rider = obj->GetComponent<DeliveryRider>();
  if (!rider) {
    rider = obj->AddComponent<DeliveryRider>();
    obj->AddComponent<RiderButtonClicker>();
  }
  rider->quality = row->Quality;
  rider->Init(record);
  Enter(name, rider);
  if (CardPool) CardPool->OnEmploy(name);
  return obj;
}

void DeliverymanMgr::AddIdleDeliveryman(DeliveryRider* rider) {
  if (!rider) return;
  if (std::any_of(idleMans_.begin(), idleMans_.end(), [rider](const auto& r) { return r.Get() == rider; })) {
    LogSection::LogTrace("外卖员：" + rider->Name() + ",已经在空闲列表中了", LogSection::kRunningTracePhase);
    return;
  }
  idleMans_.emplace_back(rider);
}

DeliveryRider* DeliverymanMgr::InvateDeliveryman(Merchant* merchant) {
  std::erase_if(idleMans_, [](const auto& r) { return !r; });
  if (idleMans_.empty()) return nullptr;
  DeliveryRider* rider = idleMans_.front().Get();
  rider->RecvTask(merchant);
  // The task may have changed the list; take out this rider, wherever it is now.
  std::erase_if(idleMans_, [rider](const auto& r) { return r.Get() == rider; });
  return rider;
}

DeliveryRider* DeliverymanMgr::CreateNewDeliveryman(const std::string& name) {
  if (SlotOf(name)) {
    engine::Log::Warning("您已经拥有" + name + "了");
    return nullptr;
  }
  DataManager* town = DataManager::Instance();
  if (!town) return nullptr;
  // The card is checked before the record is made, so a failed hire leaves nothing in the save.
  try {
    town->DataTablesHelper().QueryMan(name);
  } catch (const std::exception&) {
    engine::Log::Error("找不到外卖员" + name);
    return nullptr;
  }
  std::shared_ptr<DeliverymanData> record = town->CreateNewDeliverymanData(name);
  if (Company* company = Company::Instance()) {
    const engine::Vector3 at = company->GetCompanyPos();
    record->SetPos(SavedVector3{at.x, at.y, at.z});
  }
  DataManager::SetDirty(true);
  engine::Node* obj = InstantiateDeliveryman(record);
  DeliveryRider* rider = obj ? obj->GetComponent<DeliveryRider>() : nullptr;
  if (!rider) {
    town->DestroyDeliverymanData(record);
    return nullptr;
  }
  EvtHiredComplete.Raise(rider);
  StartCoroutine(RaiseAtEndOfFrame(&EvtInstantiateComplete, engine::Ref<DeliveryRider>(rider), nullptr, false));
  return rider;
}

void DeliverymanMgr::DismissalDeliveryman(const std::shared_ptr<DeliverymanData>& record) {
  const std::string name = record ? record->PrefabName() : std::string();
  const Slot* slot = record ? SlotOf(name) : nullptr;
  if (!slot) {
    engine::Log::Warning("您已经没有" + name + "了");
    return;
  }
  engine::Ref<DeliveryRider> ref = slot->rider;
  DeliveryRider* rider = ref.Get();
  Vacate(name);
  std::erase_if(idleMans_, [&](const auto& r) { return !r || r.Get() == rider; });
  if (rider) {
    rider->Dismissal();
  } else if (DataManager* town = DataManager::Instance()) {
    town->DestroyDeliverymanData(record);  // its object went some other way; the record goes all the same
  }
  if (CardPool) CardPool->OnDisMiss(name);
  if (rider) StartCoroutine(RaiseAtEndOfFrame(&EvtDisMissComplete, ref, rider, true));
}

// The fired rider's object is gone before the handlers run; its component stays readable until the
// engine frees destroyed objects, at the end of the frame that destroyed it.
engine::Routine DeliverymanMgr::RaiseAtEndOfFrame(engine::Event<DeliveryRider*>* evt, engine::Ref<DeliveryRider> rider,
                                                  DeliveryRider* raw, bool destroyFirst) {
  engine::Engine* engine = GetNode()->GetEngine();
  // Anything destroyed from now on is freed at the end of this frame at the earliest.
  const std::int64_t freedAfter = engine->FrameCount() + (engine->InFrame() ? 0 : 1);
  co_yield engine::WaitForEndOfFrame{};
  if (!destroyFirst) {
    if (DeliveryRider* r = rider.Get()) evt->Raise(r);
    co_return;
  }
  if (DeliveryRider* r = rider.Get()) {
    engine->DestroyImmediate(r->GetNode());
  } else if (engine->FrameCount() > freedAfter) {
    co_return;  // already freed: nothing left to show the handlers
  }
  evt->Raise(raw);
}

DeliveryRider* DeliverymanMgr::GetDeliveryManByName(const std::string& name) const {
  const Slot* slot = SlotOf(name);
  return slot ? slot->rider.Get() : nullptr;
}

DeliveryRider* DeliverymanMgr::GetDeliverymanByIndex(int index) const {
  if (index < 0) return nullptr;
  int i = 0;
  for (const Slot& s : slots_) {
    DeliveryRider* r = s.used ? s.rider.Get() : nullptr;
    if (!r) continue;
    if (i++ == index) return r;
  }
  return nullptr;
}

void DeliverymanMgr::ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const {
  // A copy of the riders (not of their names): the action may hire or fire.
  std::vector<engine::Ref<DeliveryRider>> snapshot;
  snapshot.reserve(slots_.size());
  for (const Slot& s : slots_)
    if (s.used) snapshot.push_back(s.rider);
  for (const engine::Ref<DeliveryRider>& rider : snapshot)
    if (DeliveryRider* r = rider.Get()) action(r);
}

// Counting changes nothing: no snapshot needed (every card of the riders page asks, every refresh).
int DeliverymanMgr::AllDeliveryMenCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used && s.rider.Get() ? 1 : 0;
  return n;
}

int DeliverymanMgr::GetManCountLimitLevel(int level) const {
  int n = 0;
  for (const Slot& s : slots_)
    if (const DeliveryRider* r = s.used ? s.rider.Get() : nullptr) n += r->Level() >= level ? 1 : 0;
  return n;
}

std::vector<DeliveryRider*> DeliverymanMgr::IdleMen() const {
  std::vector<DeliveryRider*> out;
  for (const auto& r : idleMans_)
    if (DeliveryRider* p = r.Get()) out.push_back(p);
  return out;
}

void DeliverymanMgr::Add(DeliveryRider* rider) {
  if (!rider) return;
  const std::string name = rider->Name();
  if (!name.empty() && SlotOf(name)) return;
  Enter(name, rider);
  if (CardPool && !name.empty()) CardPool->OnEmploy(name);
}

void DeliverymanMgr::Enter(const std::string& name, DeliveryRider* rider) {
  std::size_t index;
  if (!vacant_.empty()) {
    index = vacant_.back();
    vacant_.pop_back();
    slots_[index] = Slot{name, engine::Ref<DeliveryRider>(rider), true};
  } else {
    index = slots_.size();
    slots_.push_back(Slot{name, engine::Ref<DeliveryRider>(rider), true});
  }
  if (!name.empty()) byName_[name] = index;
}

void DeliverymanMgr::Vacate(const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  slots_[it->second] = Slot{};
  vacant_.push_back(it->second);
  byName_.erase(it);
}

const DeliverymanMgr::Slot* DeliverymanMgr::SlotOf(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &slots_[it->second];
}
