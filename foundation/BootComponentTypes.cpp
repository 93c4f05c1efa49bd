#include "foundation/BootComponentTypes.h"

#include "data/GlobalDataManager.h"
#include "features/PMHelper.h"
#include "foundation/MainEntry.h"
#include "foundation/CodeHotfixManager.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SceneEvent.h"
#include "foundation/VersionUpdateController.h"
#include "foundation/SceneAdapter.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/RoomBase.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "town/EasyCamera.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

void RegisterBootComponentTypes(engine::ComponentRegistry& r) {
  r.Register<Assets::Scripts::MainEntry>("MainEntry");
  r.Register<Assets::Scripts::SdkManager>("SdkManager");
  r.Register<SceneAdapter>("SceneAdapter");
  r.Register<SceneHelper::ProgressManager>("ProgressManager");
  r.Register<EasyCamera>("EasyCamera");
  r.Register<EasyInput>("EasyInput");
  r.Register<SceneQuery>("SceneQuery");
  r.Register<Company>("Company").Field("restName", &Building::restName);
  r.Register<PMHelper>("PMHelper");
  r.Register<Rest>("Rest").Field("restName", &Building::restName);
  r.Register<Road>("Road").Field("restName", &Building::restName);
  r.Register<Merchant>("Merchant").Field("restName", &Building::restName);
  r.Register<Resident>("Resident").Field("restName", &Building::restName);
  r.Register<ShowByShopLevel>("ShowByShopLevel");
  r.Register<SceneBuildingGroup>("SceneBuildingGroup")
      .Field("Kind", &SceneBuildingGroup::Kind)
      .Field("RestName", &SceneBuildingGroup::RestName)
      .Field("MerchantName", &SceneBuildingGroup::MerchantName);
  r.Register<CompanyInside>("CompanyInside");
  r.Register<ManagementRoom>("ManagementRoom");
  r.Register<ReceptionRoom>("ReceptionRoom");
  r.Register<TrainRoom>("TrainRoom");
  r.Register<HRRoom>("HRRoom");
  r.Register<ResearchRoom>("ResearchRoom");
  r.Register<EnergyRoom>("EnergyRoom").Field("type", &RoomBase::type);
  r.Register<CompanyRoomSeat>("CompanyRoomSeat").Field("Kind", &CompanyRoomSeat::Kind);
  r.Register<MergeGameMain3D>("MergeGameMain3D");
}

namespace {
// The update controller and the hot-fix host drive start-up through the entry facade and the scene events.
void WireStartupChain() {
  StartupChain& chain = VersionUpdateController::Chain();
  chain.StartPreload = [] { RpcInvoke::StartPreload(); };
  chain.StartLoadLevel = [](const std::string& town) { RpcInvoke::StartLoadLevel(town); };
  chain.GetLoadProgress = [] { return RpcInvoke::GetLoadProgress(); };
  chain.LastSceneName = [] { return GlobalDataManager::GlobalData().lastSceneName.value_or(std::string()); };
  chain.SubscribePreloadFinished = [](std::function<void()> fn) {
    return SceneEvent::OnPostFiniPreload.Subscribe([fn](const std::string&) { fn(); });
  };
  chain.UnsubscribePreloadFinished = [](engine::SubscriptionId id) { SceneEvent::OnPostFiniPreload.Unsubscribe(id); };
  chain.SubscribeLevelLoaded = [](std::function<void()> fn) {
    return SceneEvent::OnPostFiniSceneLoad.Subscribe([fn](const std::string&) { fn(); });
  };
  chain.UnsubscribeLevelLoaded = [](engine::SubscriptionId id) { SceneEvent::OnPostFiniSceneLoad.Unsubscribe(id); };
  CodeHotfixManager::StoreDomain() = [](std::shared_ptr<engine::ScriptDomain> domain) { RpcInvoke::_appdomain = domain; };
  CodeHotfixManager::StartGame() = [] { RpcInvoke::StartGame(); };
}
}  // namespace

void InstallBoot(engine::ComponentRegistry& registry, const std::string& dataFolder) {
  RegisterBootComponentTypes(registry);
  WireStartupChain();
  GlobalDataManager::SetDataFolder(dataFolder);
}
