/*
 * Gives the spawners their branch draw, template spawning and penalty popup. OpenPenalty raises
 * ExistPop while the popup is up, and closing it sets IsOver, so an incident waiting for that flag
 * stays until the player has dismissed the popup.
 */
#include "incidents/IncidentSpawner.h"

#include "foundation/ResLoadManager.h"
#include "incidents/IncidentPenaltyPopup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "platform/scene/SceneLoader.h"
#include "town/CityManger.h"

void IncidentSpawner::Awake() { cityMgr = CityManger::Instance(); }

int IncidentSpawner::RandomBranch() const {
  // Looks the city up again when Awake found none or the one it found is gone.
  CityManger* city = cityMgr.Get() ? cityMgr.Get() : CityManger::Instance();
  const int n = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  // With 4 built branches the draw gives an index from 0 to 3.
  return n > 0 ? engine::Random::Global().Range(0, n) : -1;
}

engine::Node* IncidentSpawner::Spawn(const std::string& path, engine::Node* parent) {
  auto tpl = ResLoadManager::Instance()->GetPrefab(path);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Warning("Incident: no template " + path);
    return nullptr;
  }
  return loader->Instantiate(*tpl, parent);
}

void IncidentSpawner::OpenPenalty(const std::string& money, std::optional<std::string> title,
                                  std::optional<std::string> icon, bool playClose) {
  ExistPop = true;
  // The popup can outlive this spawner, so the callback holds a reference it can test instead of a
  // bare `this`.
  engine::Ref<IncidentSpawner> self(this);
  popup = IncidentPenaltyPopup::Open(money, std::move(title), std::move(icon), playClose, [self] {
    if (IncidentSpawner* m = self.Get()) {
      m->ExistPop = false;
      m->IsOver = true;
      m->popup.reset();
    }
  });
}
