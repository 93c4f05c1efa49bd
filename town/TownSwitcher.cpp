/*
 * Turns the town map view into five buttons that travel, sell a town or just log a message. Start
 * reads the region rows, makes one BtnTownIndex per town, gives it its view and puts it in one of
 * three states; each state sets the pages and replaces the tap action. A purchase goes from the
 * tap through TryUnlock, which checks gold and order, pays through TownWallet, adds the name to
 * the shared unlock list and ends in UnLock, so the next tap travels.
 */
#include "town/TownSwitcher.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/GlobalDataManager.h"
#include "foundation/SceneHelper.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"
#include "town/TownWallet.h"

namespace {
void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text) {
  if (field) field->SetText(text);
}

// A page the controller does not have is skipped, so a view with fewer pages keeps the one it
// shows.
void SetPage(const std::shared_ptr<fgui::Controller>& c, int page) {
  if (c && page < c->pageCount()) c->SetSelectedIndex(page);
}

engine::Task HideTipLater(std::weak_ptr<fgui::Controller> tips) {
  co_await engine::Delay{TownSwitcher::kTipSeconds};
  if (auto c = tips.lock()) SetPage(c, 0);
}
}  // namespace

// ---- one town button

TownSwitcher::BtnTownIndex::BtnTownIndex(TownSwitcher* owner, TownConfig::TownLocation t,
                                         std::optional<RegionPlanRow> r, int lv,
                                         std::shared_ptr<fgui::Controller> tip)
    : Town(t), row(std::move(r)), level(lv), tips(tip), owner_(owner) {}

const std::string& TownSwitcher::BtnTownIndex::TownName() const {
  return TownConfig::ScenceNameTable.at(Town);
}

// Strict like the test in TryUnlock: a price of 500 needs more than 500 gold.
bool TownSwitcher::BtnTownIndex::CouldUnLock() const {
  return row && row->InvestmentAmount < TownWallet::Gold();
}

void TownSwitcher::BtnTownIndex::SetView(const std::shared_ptr<fgui::GComponent>& view) {
  if (!view) return;
  btn = view->asButton();
  if (auto child = view->GetChild("Overview"); child && child->asCom())
    overview = std::make_shared<Town::UI_Overview>(child->asCom());
  c1 = view->GetController("c1");
  if (row)
    SetOverviewContent(row->CitySizeDescription.value_or(""), row->InvestmentProposalDescription.value_or(""),
                       Calculator::GoldToString(row->InvestmentAmount));
}

void TownSwitcher::BtnTownIndex::SetOverviewContent(const std::string& scale, const std::string& advice,
                                                    const std::string& money) {
  if (!overview) return;
  SetText(overview->m_TextScale1, "城市规模：" + scale);
  SetText(overview->m_TextMoney1, money);
  SetText(overview->m_TextInvestmentAdvice1, "投资规模：" + advice);
}

// Setting replaces the earlier action, so a button has one at a time. The closure holds the entry
// weakly because the entry itself owns `btn`; a strong pointer would form a cycle. It needs `btn`
// and `self_`, so SetView has to run before a state is chosen.
void TownSwitcher::BtnTownIndex::SetTap(std::function<void(BtnTownIndex&)> tap) {
  if (!btn) return;
  std::weak_ptr<BtnTownIndex> weak = self_;
  btn->onClick.Set([weak, tap = std::move(tap)] {
    if (auto b = weak.lock()) tap(*b);
  });
}

void TownSwitcher::BtnTownIndex::Current() {
  SetPage(c1, static_cast<int>(CityStatue::Current));
  if (overview) SetPage(overview->m_c1, static_cast<int>(CityOverviewLock::Unlock));
  SetTap([](BtnTownIndex& b) { engine::Log::Info("已在当前城镇 " + b.TownName()); });
}

void TownSwitcher::BtnTownIndex::UnLock() {
  locked = false;
  SetPage(c1, static_cast<int>(CityStatue::Normal));
  if (overview) SetPage(overview->m_c1, static_cast<int>(CityOverviewLock::Unlock));
  SetTap([](BtnTownIndex& b) {
    engine::Log::Info("切换城镇 " + GlobalDataManager::GetCurrentScene() + " -> " + b.TownName());
    SceneHelper::Instance()->LoadLevel(b.TownName());
  });
}

void TownSwitcher::BtnTownIndex::Lock() {
  locked = true;
  if (overview) SetPage(overview->m_c1, static_cast<int>(CityOverviewLock::Locked));
  SetPage(c1, static_cast<int>(CityStatue::Locked));
  if (!row) {
    // A table short of this town's row has no price: the town stays locked.
    SetTap([](BtnTownIndex& b) { engine::Log::Warning("城镇 " + b.TownName() + " 没有区域规划，不能解锁"); });
    return;
  }
  const Money price = row->InvestmentAmount;
  SetTap([price](BtnTownIndex& b) { b.TryUnlock(price); });
}

// The strict gold test comes before the order test, so a tap on a town that is both too dear and
// out of turn gives a log line but no tip. TownWallet::Pay alone would accept gold equal to the
// price.
void TownSwitcher::BtnTownIndex::TryUnlock(const Money& price) {
  const Money gold = TownWallet::Gold();
  auto& unlocked = GlobalDataManager::GlobalData().UnlockLevel;
  if (!(price < gold)) {
    engine::Log::Info("解锁城镇 " + TownName() + " 失败：金币不足，需要多于 " +
                      Calculator::GoldToString(price));
    return;
  }
  // `level` is the town's index and must equal the number of towns already unlocked: Urumqi, index
  // 2, can be bought when the list holds exactly two names.
  if (static_cast<int>(unlocked.size()) != level) {
    engine::Log::Info("解锁城镇 " + TownName() + " 失败：城镇须按顺序解锁");
    if (TownSwitcher* owner = owner_.Get()) owner->ShowOrderTip();
    return;
  }
  if (!TownWallet::Pay(price)) return;
  unlocked.push_back(TownName());
  GlobalDataManager::SetDirty();
  engine::Log::Info("解锁城镇 " + TownName() + "，花费 " + Calculator::GoldToString(price));
  // Last, because it replaces the click handler now running, and `price` refers into that handler.
  UnLock();
}

// ---- the map

void TownSwitcher::ShowOrderTip() {
  if (!controller) return;
  SetPage(controller, 1);
  if (engine::Engine* e = engine::Engine::Current()) e->StartTask(HideTipLater(controller), this);
}

void TownSwitcher::Start() {
  if (!realView) {
    engine::Log::Error("TownSwitcher: no town map view");
    return;
  }
  if (auto first = realView->m_n0 ? realView->m_n0->GetChildAt(0) : nullptr; first && first->asCom())
    town = std::make_shared<Town::UI_Town>(first->asCom());
  if (realView->m_BtnReturn && realView->m_BtnReturn->view) {
    engine::Ref<engine::Node> map(GetNode());
    realView->m_BtnReturn->view->onClick.Set([map] {
      if (engine::Node* n = map.Get()) n->SetActive(false);
    });
  }
  // Fetched before the buttons are made, since each takes a weak copy of it.
  controller = realView->m_c1;

  const std::vector<RegionPlanRow>* rows = nullptr;
  if (DataManager* data = DataManager::Instance()) {
    // If the tables cannot be reached, `rows` stays null and no town gets a price, but the buttons
    // are still made.
    try {
      rows = &data->DataTablesHelper().RegionPlanRows();
    } catch (const engine::NullReferenceError& e) {
      engine::Log::Error(std::string("TownSwitcher: ") + e.what());
    }
  }
  if (rows && rows->size() < TownConfig::kTownCount)
    engine::Log::Warning("RegionPlan 只有 " + std::to_string(rows->size()) + " 行，缺行的城镇不能解锁");
  CityBtns.clear();
  for (int i = 0; i < TownConfig::kTownCount; ++i) {
    std::optional<RegionPlanRow> row;
    if (rows && i < static_cast<int>(rows->size())) row = (*rows)[static_cast<std::size_t>(i)];
    auto b = std::make_shared<BtnTownIndex>(this, static_cast<TownConfig::TownLocation>(i), std::move(row), i,
                                            controller);
    b->self_ = b;
    CityBtns.push_back(std::move(b));
  }
  if (town) {
    // Same order as TownLocation, since the index pairs each view with its entry; a missing button
    // gives null, which SetView ignores.
    const std::shared_ptr<fgui::GComponent> views[] = {
        town->m_BtnZhanqiVillage ? town->m_BtnZhanqiVillage->view : nullptr,
        town->m_BtnSanya ? town->m_BtnSanya->view : nullptr,
        town->m_BtnUrumqi ? town->m_BtnUrumqi->view : nullptr,
        town->m_BtnHarbin ? town->m_BtnHarbin->view : nullptr,
        town->m_BtnShanghai ? town->m_BtnShanghai->view : nullptr,
    };
    for (int i = 0; i < TownConfig::kTownCount; ++i) CityBtns[static_cast<std::size_t>(i)]->SetView(views[i]);
  }
  const std::string& current = GlobalDataManager::GetCurrentScene();
  for (auto& b : CityBtns) {
    // The unlock test goes first, so even the scene being played shows as locked if it does not
    // count as unlocked.
    if (!GlobalDataManager::IsSceneUnlock(b->TownName()))
      b->Lock();
    else if (b->TownName() == current)
      b->Current();
    else
      b->UnLock();
  }
}

void TownSwitcher::AttachToUiPackageManager() {
  UiPackageManager::Instance()->attachTownSwitcher = [](engine::Node* node,
                                                        std::shared_ptr<Town::UI_TownIndex> view) {
    if (!node) return;
    // Start gives up without `realView`, so the view is handed over as soon as the component
    // exists.
    auto* switcher = node->AddComponent<TownSwitcher>();
    switcher->realView = std::move(view);
  };
}
