/*
 * Binds the names used in scene files to the game's component types and prepares the game before
 * its first frame. RegisterBootComponentTypes lists the types with the fields a scene may set,
 * then hands the same registry to the delivery, town and tutorial lists. InstallBoot runs that
 * registration, sets the data folder and installs the hooks through which the UI package manager
 * attaches screens.
 */
#include "foundation/BootComponentTypes.h"

#include "data/GlobalDataManager.h"
#include "delivery/DeliveryComponentTypes.h"
#include "features/OfflineMgr.h"
#include "features/PMHelper.h"
#include "features/TutorialComponentTypes.h"
#include "foundation/MainEntry.h"
#include "foundation/MainPageController.h"
#include "foundation/RmComponent.h"
#include "foundation/SceneAdapter.h"
#include "foundation/SceneHelper.h"
#include "foundation/TcpClient.h"
#include "foundation/VersionUpdateController.h"
#include "foundation/ui/SimpleUI.h"
#include "foundation/ui/UiPackageManager.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/ConstructionAndContractingCtl.h"
#include "headquarters/RoomBase.h"
#include "headquarters/TitleCompanyGold.h"
#include "headquarters/UpgradeRoomUI.h"
#include "incidents/DecelerationBuff.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "town/EasyCamera.h"
#include "town/ObjectSwitcher.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownComponentTypes.h"
#include "town/TownBuildings.h"
#include "town/TownComponentTypes.h"
#include "town/TownSwitcher.h"

void RegisterBootComponentTypes(engine::ComponentRegistry& r) {
  // The text is the key a scene file uses and the template argument is the class built for it.
  // Renaming a class leaves existing files valid as long as the text stays the same.
  r.Register<Assets::Scripts::MainEntry>("MainEntry");
  r.Register<Assets::Scripts::SdkManager>("SdkManager");
  r.Register<VersionUpdateController>("VersionUpdateController");
  r.Register<SceneAdapter>("SceneAdapter");
  r.Register<SceneHelper::ProgressManager>("ProgressManager");
  r.Register<EasyCamera>("EasyCamera")
      .Field("xRange2", &EasyCamera::xRange2)
      .Field("zRange2", &EasyCamera::zRange2);
  r.Register<EasyInput>("EasyInput");
  r.Register<SceneQuery>("SceneQuery");
  // restName is a member of the Building base, so Company, Rest, Road, Merchant and Resident all
  // bind the same pointer to member. Each type still has to list the field itself to accept it
  // from a scene.
  r.Register<Company>("Company").Field("restName", &Building::restName);
  r.Register<PMHelper>("PMHelper");
  r.Register<Rest>("Rest").Field("restName", &Building::restName);
  r.Register<Road>("Road").Field("restName", &Building::restName);
  r.Register<Merchant>("Merchant").Field("restName", &Building::restName).Field("enable", &Merchant::enable);
  r.Register<Resident>("Resident").Field("restName", &Building::restName);
  r.Register<ShowByShopLevel>("ShowByShopLevel");
  r.Register<ObjectSwitcher>("ObjectSwitcher")
      .Field("ObjectTransforms", &ObjectSwitcher::ObjectTransforms)
      .Field("DefaultIndex", &ObjectSwitcher::DefaultIndex);
  // The group is described by data: which kind of building it holds and which area and merchant it
  // belongs to.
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
  // One class serves several rooms, so the scene has to say which one through type, a member of
  // RoomBase. The room classes registered above it take no field here.
  r.Register<EnergyRoom>("EnergyRoom").Field("type", &RoomBase::type);
  r.Register<CompanyRoomSeat>("CompanyRoomSeat").Field("Kind", &CompanyRoomSeat::Kind);
  r.Register<ConstructionAndContractingCtl>("ConstructionAndContractingCtl");
  r.Register<UpgradeRoomUI>("UpgradeRoomUI");
  r.Register<TitleCompanyGold>("TitleCompanyGold").Field("TextCompanyGoldSum", &TitleCompanyGold::TextCompanyGoldSum);
  r.Register<MergeGameMain3D>("MergeGameMain3D");
  r.Register<DecelerationBuff>("DecelerationBuff").Field("DecelrationSpeed", &DecelerationBuff::DecelrationSpeed);
  // Developer aids and UI helpers that only a scene places.
  r.Register<TcpClient>("TcpClient");
  r.Register<Assets::Scripts::TestCase::RmComponent>("RmComponent");
  r.Register<SimpleUI_Kv::WidgetSwitcher>("WidgetSwitcher")
      .Field("transforms", &SimpleUI_Kv::WidgetSwitcher::transforms)
      .Field("DefaultIndex", &SimpleUI_Kv::WidgetSwitcher::DefaultIndex);
  // These calls add to the same registry, so a type name has to be unique across all four lists.
  RegisterDeliveryComponentTypes(r);
  RegisterTownComponentTypes(r);
  RegisterTutorialComponentTypes(r);
}

// Call this before the first scene loads, since a scene can name only registered types and the UI
// package manager can attach only through hooks that are already set.
void InstallBoot(engine::ComponentRegistry& registry, const std::string& dataFolder) {
  RegisterBootComponentTypes(registry);
  GlobalDataManager::SetDataFolder(dataFolder);
  // The level's main panel gets its main screen, the town map its switcher.
  UiPackageManager::Instance()->attachMainPage = MainPageController::Attach;
  // The hooks are stored on the shared UiPackageManager instance as plain functions. Assigning one
  // again replaces it, so each hook has a single receiver.
  UiPackageManager::Instance()->attachOfflineMgr = OfflineMgr::Attach;
  TownSwitcher::AttachToUiPackageManager();
}
