/*
 * Runs the building and upgrading of the headquarters rooms. Start loads a room's save record,
 * makes its bubble, registers the room and hides its furniture, then hands over to the room's own
 * OnRoomStart. Level and built flag live in the record, and closures over the room's sheet work
 * out price, limit and furniture from it at each call, so none of these is stored. EnableRoom
 * takes an unbuilt room to level 1, Upgrade pays for one level more, and both raise an event.
 */
#include "headquarters/RoomBase.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "foundation/SceneConfig.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/HudRoomTouchPop.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/ui/UIPackage.h"
#include "town/SceneFocusController.h"

namespace {

// Fetched anew at each call, so the closures below do not hold on to one town's tables.
DataTablesHelper& Tables() { return Calculator::CurrentTables(); }

template <class Row>
using RowQuery = const Row* (DataTablesHelper::*)(int) const;
template <class Row>
using RowLimit = DataTablesHelper::Pair<Row> (DataTablesHelper::*)() const;

// For columns without a usable default: a missing row throws here, while the price closure in
// MakeTable answers 0.
template <class Row>
const Row& NeedRow(RowQuery<Row> query, int level) {
  const Row* row = (Tables().*query)(level);
  if (!row) throw engine::NullReferenceError("RoomBase: the room's sheet has no row for level " + std::to_string(level));
  return *row;
}

// One room sheet: the row query, the (first, last) pair, and the level and cost columns.
template <class Row>
RoomTable MakeTable(const RoomBase* room, RowQuery<Row> query, RowLimit<Row> limit, int Row::*levelCol, Money Row::*costCol) {
  // The closures keep the raw room pointer, so a table must not outlive its room.
  RoomTable t;
  t.upgradeMoney = [=] {
    const Row* row = (Tables().*query)(room->Level());
    return row ? row->*costCol : Money(0);
  };
  t.maxLevel = [=] { return (Tables().*limit)().second->*levelCol; };
  // With a last level of 10, level 9 gives false and level 10 gives true.
  t.isMax = [=] { return (Tables().*limit)().second->*levelCol == room->Level(); };
  t.content = [=] { return NeedRow(query, room->Level()).TextDescription.value_or(""); };
  t.displayModel = [=] { return NeedRow(query, room->Level()).DisplayModel; };
  t.hasRow = [=](int level) { return (Tables().*query)(level) != nullptr; };
  return t;
}

template <class Row>
std::function<float()> MakeRecovery(const RoomBase* room, RowQuery<Row> query) {
  return [=] { return NeedRow(query, room->Level()).SpeedUpHealthRecovery; };
}

}  // namespace

// The cases differ only in row type, queries and columns. An unknown kind yields an empty table,
// which tests false, so the getters behave as if nothing had been bound.
RoomTable RoomBase::BindTable(RoomType kind) {
  using H = DataTablesHelper;
  switch (kind) {
    case RoomType::Management:
      return MakeTable<ManagementRoomRow>(this, &H::QueryManagementRoomRowByLevel, &H::ManagementRoomLimit,
                                          &ManagementRoomRow::CompanyLevel, &ManagementRoomRow::UpgradeMoney);
    case RoomType::Reception:
      return MakeTable<ReceptionUpgradeRow>(this, &H::QueryReceptionUpgradeRowByLevel, &H::ResearchUpgradeLimit,
                                            &ReceptionUpgradeRow::ReceptionLevel, &ReceptionUpgradeRow::ReceptionUpgradeMoney);
    case RoomType::Train:
      return MakeTable<TrainUpgradeRow>(this, &H::QueryTrainUpgradeRowByLevel, &H::TrainLimit, &TrainUpgradeRow::TrainLevel,
                                        &TrainUpgradeRow::TrainUpgradeMoney);
    case RoomType::Hr:
      return MakeTable<CardPoolRow>(this, &H::QueryCardPoolRowByLevel, &H::CardPoolLimit, &CardPoolRow::Level,
                                    &CardPoolRow::UpgradeMoney);
    case RoomType::Research:
      return MakeTable<ResearchUpgradeRow>(this, &H::QueryResearchUpgradeRowByLevel, &H::ResearchUpgrade,
                                           &ResearchUpgradeRow::ResearchLevel, &ResearchUpgradeRow::ResearchUpgradeMoney);
    case RoomType::Sofa:
      return MakeTable<SofaUpgradeRow>(this, &H::QuerySofaUpgradeRowByLevel, &H::SofaRoomLimit, &SofaUpgradeRow::SofaroomLevel,
                                       &SofaUpgradeRow::SofaroomUpgradeMoney);
    case RoomType::Arcade:
      return MakeTable<ArcadeUpgradeRow>(this, &H::QueryArcadeUpgradeRowByLevel, &H::ArcadeRoomLimit,
                                         &ArcadeUpgradeRow::ArcadeLevel, &ArcadeUpgradeRow::ArcadeUpgradeMoney);
    case RoomType::Sauna:
      return MakeTable<SaunaUpgradeRow>(this, &H::QuerySaunaUpgradeRowByLevel, &H::SaunaRoomLimit, &SaunaUpgradeRow::SaunaLevel,
                                        &SaunaUpgradeRow::SaunaUpgradeMoney);
    case RoomType::Spa:
      return MakeTable<SpaUpgradeRow>(this, &H::QuerySpaUpgradeRowByLevel, &H::SpaRoomLimit, &SpaUpgradeRow::SpaLevel,
                                      &SpaUpgradeRow::SpaUpgradeMoney);
  }
  return {};
}

RoomBase::RoomBase() = default;
RoomBase::~RoomBase() = default;

// Throws until Start has fetched the save record, unlike Enable, which answers false then.
int RoomBase::Level() const {
  if (!data) throw engine::NullReferenceError("RoomBase: the room has not started (no save record)");
  return data->Level();
}
void RoomBase::SetLevel(int v) {
  if (!data) throw engine::NullReferenceError("RoomBase: the room has not started (no save record)");
  data->SetLevel(v);
}
bool RoomBase::Enable() const { return data && data->Status(); }
void RoomBase::SetEnable(bool v) {
  if (!data) throw engine::NullReferenceError("RoomBase: the room has not started (no save record)");
  data->SetStatus(v);
}

namespace {
// Stands for what a room type has to supply: the getters reach it when no table is bound, Arrive
// and Leave when a room does not override them.
[[noreturn]] void NotImplemented() { throw std::logic_error("not implemented"); }
}  // namespace

Money RoomBase::UpgradeMoney() const {
  if (!table_) NotImplemented();
  return table_.upgradeMoney();
}
bool RoomBase::IsMaxLimit() const {
  if (!table_) NotImplemented();
  return table_.isMax();
}
int RoomBase::MaxLimitLevel() const {
  if (!table_) NotImplemented();
  return table_.maxLevel();
}
// The one table getter that also works without a table, by falling back to Desc.
std::string RoomBase::ContentDesc() const { return table_ ? table_.content() : Desc; }
::RoomDisplayModel RoomBase::RoomDisplayModel() const {
  if (!table_) NotImplemented();
  return table_.displayModel();
}
// The co_return is not reached, but it makes this a coroutine, so the throw happens inside the
// coroutine's body and not as in a plain call.
engine::Routine RoomBase::Arrive(Character*) {
  NotImplemented();
  co_return;
}
engine::Routine RoomBase::Leave(Character*) {
  NotImplemented();
  co_return;
}

bool RoomBase::IsUnlock() const { return Enable(); }

std::string RoomBase::upgradeValueText() const {
  return IsMaxLimit() ? std::string("Max") : Calculator::GoldToString(UpgradeMoney());
}

// The first failing test decides. Limit comes before the row test because the last level has no
// next row: with a last level of 10, level 10 answers Limit, not NotRow. At level 4, rows 4 and 5
// must both exist.
Company::UpgradeReason RoomBase::CouldUpgrade() const {
  // Building is the first step: it sets level 1, so levels paid before it would be lost.
  if (!Enable()) return Company::UpgradeReason::Unknown;
  if (IsMaxLimit()) return Company::UpgradeReason::Limit;
  // The price comes from the row of the level left, the furniture from the row of the level reached:
  // without them the upgrade would be free or stop half-way.
  if (!table_.hasRow(Level()) || !table_.hasRow(Level() + 1)) return Company::UpgradeReason::NotRow;
  Company* hq = Company::Instance();
  if (!hq) throw engine::NullReferenceError("RoomBase: no headquarters building");
  // Gold equal to the price is enough.
  if (hq->Gold() < UpgradeMoney()) return Company::UpgradeReason::NotEnough;
  return Company::UpgradeReason::OK;
}

// True only after a completed upgrade. An unbuilt room and a missing row are logged; the last
// level and too little gold fail silently.
bool RoomBase::Upgrade() {
  switch (CouldUpgrade()) {
    case Company::UpgradeReason::OK: break;
    case Company::UpgradeReason::Unknown: engine::Log::Info(GetNode()->Name() + " 未建造, 不能升级"); return false;
    case Company::UpgradeReason::NotRow:
      engine::Log::Warning(GetNode()->Name() + " 没有等级" + std::to_string(Level()) + "或" + std::to_string(Level() + 1) +
                           "的配置, 不能升级");
      return false;
    default: return false;
  }
  Company* hq = Company::Instance();
  // Paid before the level rises, because UpgradeMoney reads the row of the current level: going
  // from 3 to 4 costs what row 3 says. The other order would charge row 4.
  hq->SetGold(hq->Gold() - UpgradeMoney());
  SetLevel(Level() + 1);
  // From here on Level() is the new level. The callback runs before the new furniture shows, the
  // event's listeners after it.
  if (UpgradeCallback) UpgradeCallback();
  ShowGroups(static_cast<int>(RoomDisplayModel()));
  EvtUpgrade.Raise(this, true);
  return true;
}

// Does nothing on a built room, so rooms that call it at every start keep their level and raise no
// second event. A first build sets level 1 whatever Start had put there, and listeners run before
// the furniture changes.
void RoomBase::EnableRoom() {
  if (Enable()) return;
  SetEnable(true);
  SetLevel(1);
  EvtEnable.Raise(this, true);
  ShowOnlyGroup(static_cast<int>(RoomDisplayModel()));
}

// Groups count from 1, LevelTree from 0, and the loop stops at the array's size: 2 shows the first
// two, 0 shows none, 6 shows four. Groups not found are skipped.
void RoomBase::ShowGroups(int count) {
  for (int i = 1; i <= count && i <= static_cast<int>(LevelTree.size()); ++i)
    if (engine::Node* g = LevelTree[i - 1].Get()) g->SetActive(true);
}

// A first build uses this because OnRoomStart may already have shown more groups for the unbuilt
// level: 1 keeps group 1 and hides groups 2 to 4.
void RoomBase::ShowOnlyGroup(int number) {
  for (int i = 1; i <= static_cast<int>(LevelTree.size()); ++i)
    if (engine::Node* g = LevelTree[i - 1].Get()) g->SetActive(i == number);
}

void RoomBase::SetBubblePosition(engine::Vector3 p) {
  if (engine::Node* ui = upgradeUI.Get()) ui->SetLocalPosition(p);
}

// The save record comes first because Level and the sheet closures read it. OnRoomStart comes last
// because it relies on the bubble node and on the furniture groups being found and hidden.
void RoomBase::Start() {
  engine::Node* node = GetNode();
  DataManager* town = DataManager::Instance();
  if (!town) throw engine::NullReferenceError("RoomBase: no current town");
  data = town->GetRoomData(node->Name());
  company = Company::Instance();

  engine::Node* ui = node->GetEngine()->CreateNode(node->Name() + "PopUI", node->GetScene());
  ui->SetParent(node, false);
  const int layer = engine::Layers::NameToLayer("公司内部");
  if (layer >= 0) ui->SetLayer(layer);
  upgradeUI = ui;
  if (fgui::UIPackage::GetByName("Popup")) {
    // The room can run without its bubble, so this error is logged and the start goes on; other
    // exception types still pass through.
    try {
      hudRoomTouch = std::make_unique<HudRoomTouchPop>(ui, this);
    } catch (const engine::NullReferenceError& e) {
      engine::Log::Error("room bubble of " + node->Name() + ": " + e.what());
    }
  }

  // An unbuilt room takes its level from the scene config at each start, and its furniture is then
  // read at that level; a built room keeps the saved one.
  if (!data->Status()) data->SetLevel(SceneConfig::LevelMap.at(type));
  if (CompanyInside* inside = CompanyInside::Instance()) inside->RegisterRoom(this);

  // All groups are hidden first, so what shows afterwards depends on OnRoomStart and not on what
  // the scene had switched on.
  static const char* const kGroups[] = {"等级01", "等级02", "等级03", "等级04"};
  for (std::size_t i = 0; i < LevelTree.size(); ++i) {
    LevelTree[i] = node->Find(kGroups[i]);
    if (engine::Node* g = LevelTree[i].Get()) g->SetActive(false);
  }
  OnRoomStart();
}

// ---- the rooms ------------------------------------------------------------------------------------

void ManagementRoom::Awake() {
  type = RoomType::Management;
  table_ = BindTable(type);
}

// On a new save ShowGroups works from the unbuilt level and EnableRoom then narrows the furniture
// to the group of level 1. On a built room EnableRoom returns at once and the groups stay.
void ManagementRoom::OnRoomStart() {
  SetBubblePosition({-38.5f, 20.0f, 50.5f});
  ShowGroups(static_cast<int>(RoomDisplayModel()));
  EnableRoom();
}

template <RoomBase::RoomType Type>
void PlainRoom<Type>::OnRoomStart() {
  // Indexed by the type's distance from Train, so the order must follow the enum: Research is 4 -
  // 2 = 2, the third position.
  static constexpr engine::Vector3 kBubble[] = {{-48.96f, 20.0f, -24.43f}, {20.4f, 20.0f, -21.9f}, {-76.5f, 20.0f, 52.8f}};
  this->SetBubblePosition(kBubble[static_cast<int>(Type) - static_cast<int>(RoomType::Train)]);
  this->ShowGroups(static_cast<int>(this->RoomDisplayModel()));
}
// OnRoomStart is defined in this source file, so each type in use must be instantiated here or its
// class will not link.
template class PlainRoom<RoomBase::RoomType::Train>;
template class PlainRoom<RoomBase::RoomType::Hr>;
template class PlainRoom<RoomBase::RoomType::Research>;

void ReceptionRoom::Awake() {
  type = RoomType::Reception;
  table_ = BindTable(type);
}

void ReceptionRoom::OnRoomStart() {
  SetBubblePosition({-68.9f, 20.0f, 14.19f});
  manTarget = GetNode()->Find("等级01/SM_Prop_Desk_06");
  // Floor names have no leading zero, "地面/等级1" to "地面/等级4", unlike the furniture groups such as
  // "等级01".
  for (std::size_t i = 0; i < Grounds.size(); ++i) Grounds[i] = GetNode()->Find("地面/等级" + std::to_string(i + 1));
  SetGround(RoomDisplayModel());
  // The building gets at least level 1, even while the room is at 0: level 0 gives 1, level 3
  // stays 3.
  if (Company* hq = Company::Instance()) hq->SetBuildingModel(std::max(Level(), 1), false);
  EnableRoom();
}

// Model 0 shares the first floor with model 1 but returns before the room's first child is shown.
// Model 3 shows Grounds[2]; a number above 4 leaves the floors hidden.
void ReceptionRoom::SetGround(::RoomDisplayModel model) {
  for (auto& g : Grounds)
    if (engine::Node* n = g.Get()) n->SetActive(false);
  const int m = static_cast<int>(model);
  if (m == 0) {
    if (engine::Node* n = Grounds[0].Get()) n->SetActive(true);
    return;
  }
  if (m >= 1 && m <= 4)
    if (engine::Node* n = Grounds[m - 1].Get()) n->SetActive(true);
  // The room object "外观装潢" itself: its first child shows once the room has a level.
  if (Level() > 0)
    if (engine::Node* first = GetNode()->GetChild(0)) first->SetActive(true);
}

// The base pays and raises the level first, so the building and floor below use the new one; a
// refusal leaves both alone. hq needs no null test, since CouldUpgrade throws without a
// headquarters.
bool ReceptionRoom::Upgrade() {
  if (!RoomBase::Upgrade()) return false;
  Company* hq = Company::Instance();
  hq->SetBuildingModel(Level(), true);
  SetGround(RoomDisplayModel());
  if (SceneFocusController* focus = SceneFocusController::Instance()) focus->_buildings.emplace_back(hq);
  return true;
}

engine::Routine ReceptionRoom::Arrive(Character*) { co_yield engine::WaitForSeconds{2.0f}; }
engine::Routine ReceptionRoom::Leave(Character*) { co_yield engine::WaitForSeconds{2.0f}; }

// ---- rest rooms -----------------------------------------------------------------------------------

namespace {
struct RestKind {
  const char* jumpingPoint;
  engine::Vector3 bubble;
};
// Types that are not rest rooms throw here, which lets the default case in EnergyRoom::OnRoomStart
// stand for the Spa.
RestKind KindOf(RoomBase::RoomType t) {
  switch (t) {
    case RoomBase::RoomType::Sofa: return {"墙面/SM_Bld_Floor_Carpet_01 (122)", {73.9f, 20.0f, -5.65f}};
    case RoomBase::RoomType::Arcade: return {"墙面/SM_Bld_Floor_Carpet_01 (60)", {73.8f, 20.0f, 40.59f}};
    case RoomBase::RoomType::Sauna: return {"墙面/SM_Bld_Door_02 (1)", {4.52f, 20.0f, 62.2f}};
    case RoomBase::RoomType::Spa: return {"墙面/SM_Bld_Door_02 (2)", {42.8f, 20.0f, 60.8f}};
    default: throw engine::ArgumentError("EnergyRoom: type " + std::to_string(static_cast<int>(t)) + " is not a rest room");
  }
}
}  // namespace

void EnergyRoom::OnRoomStart() {
  const RestKind kind = KindOf(type);
  target = GetNode()->Find(kind.jumpingPoint);
  // The other rooms bind in Awake, but this class gets its type from outside after it is added, so
  // the sheet is chosen only now. It must precede EnableRoom and ShowGroups, whose display model
  // would throw without a table.
  table_ = BindTable(type);
  using H = DataTablesHelper;
  switch (type) {
    case RoomType::Sofa: delegateHealthRecoveryRate = MakeRecovery<SofaUpgradeRow>(this, &H::QuerySofaUpgradeRowByLevel); break;
    case RoomType::Arcade: delegateHealthRecoveryRate = MakeRecovery<ArcadeUpgradeRow>(this, &H::QueryArcadeUpgradeRowByLevel); break;
    case RoomType::Sauna: delegateHealthRecoveryRate = MakeRecovery<SaunaUpgradeRow>(this, &H::QuerySaunaUpgradeRowByLevel); break;
    default: delegateHealthRecoveryRate = MakeRecovery<SpaUpgradeRow>(this, &H::QuerySpaUpgradeRowByLevel); break;
  }
  SetBubblePosition(kind.bubble);
  // Of the four rest rooms only the sofa room builds itself at start.
  if (type == RoomType::Sofa) EnableRoom();
  // Collected once, while the furniture groups may still be hidden; AvailableSeat therefore tests
  // activity at each call.
  seats.clear();
  for (CompanyRoomSeat* seat : GetNode()->GetComponentsInChildren<CompanyRoomSeat>(true)) seats.emplace_back(seat);
  ShowGroups(static_cast<int>(RoomDisplayModel()));
}

// Looks at the seat's own node and its direct parent, not at higher ancestors. The seat is not
// marked as taken here, so two calls in a row can return the same one. Null when no seat
// qualifies.
CompanyRoomSeat* EnergyRoom::AvailableSeat() const {
  for (const auto& ref : seats) {
    CompanyRoomSeat* seat = ref.Get();
    if (!seat || !seat->Available) continue;
    engine::Node* n = seat->GetNode();
    if (!n->ActiveSelf()) continue;
    if (n->Parent() && !n->Parent()->ActiveSelf()) continue;
    return seat;
  }
  return nullptr;
}

// A null parent counts as one without children.
std::optional<std::vector<engine::Node*>> EnergyRoom::QuerySubObject(engine::Node* parent) {
  if (!parent || parent->ChildCount() == 0) return std::nullopt;
  return parent->Children();
}

// Reads the row of the current level at each call, so an upgrade changes the rate without further
// work. Throws until OnRoomStart has chosen the sheet.
float EnergyRoom::HealthRecoveryRate() const {
  if (!delegateHealthRecoveryRate) throw engine::NullReferenceError("EnergyRoom: the room has not started");
  return delegateHealthRecoveryRate();
}

// Two waits in a row make arriving take 4 s, against 2 s for leaving.
engine::Routine EnergyRoom::Arrive(Character*) {
  co_yield engine::WaitForSeconds{2.0f};
  co_yield engine::WaitForSeconds{2.0f};
}
engine::Routine EnergyRoom::Leave(Character*) { co_yield engine::WaitForSeconds{2.0f}; }
