/*
 * Shows the daily missions with their progress, pays single rewards and the all-missions bonus,
 * and keeps the bar and bonus button current while open. Open builds the popup, wires it and
 * starts Monitor, whose ticks recount the complete missions and pass the number on to SetBar.
 * ItemRenderer draws the rows from the system's live mission objects, which are replaced on a new
 * day or a level load, so the click handlers look them up again. Closing runs through Dispose and
 * CloseLater, and monitorStopped_ ends the ticks.
 */
#include "features/MissionController.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "features/DailyMissionSubSystem.h"
#include "features/ManagementLevel.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "views/DailyTask/UI_TaskBar.h"

namespace {

constexpr int kAll = static_cast<int>(DailyMissionSubSystem::kMissionCount);

// Null when the view is missing or its root is no progress bar; the callers test for it.
std::shared_ptr<fgui::GProgressBar> ProgressOf(const std::shared_ptr<UiView>& v) {
  return v ? std::dynamic_pointer_cast<fgui::GProgressBar>(v->view) : nullptr;
}

}  // namespace

MissionController::MissionController(DailyMissionSubSystem* sys)
    : PopupController<DailyTask::UI_DailyTaskPopuo>("DailyTask", "DailyTaskPopuo", CreateWay::UiRoot), system(sys) {
  Level = ManagementLevel();
  DataManager* town = DataManager::Instance();
  if (const DailyMissionRewardRow* r = town ? town->DataTablesHelper().QueryDailyMissionRewardRow(Level) : nullptr)
    allMissionReward = r->AllMissionReward;
  else engine::Log::Warning("MissionController: no DailyMissionReward row for management level " + std::to_string(Level));
}

std::shared_ptr<MissionController> MissionController::Open(DailyMissionSubSystem* sys) {
  if (!sys || !fgui::UIPackage::GetByName("DailyTask")) {
    engine::Log::Warning("MissionController: the package \"DailyTask\" is not loaded; no popup opens");
    return nullptr;
  }
  auto popup = std::make_shared<MissionController>(sys);
  const auto& frame = popup->view->m_n0;
  if (!frame) return popup;
  // The list renderer and Monitor get only this weak handle, so neither keeps a closed popup
  // alive.
  std::weak_ptr<MissionController> weak = popup;
  // The buttons hold the popup until its view is disposed, which clears them.
  if (frame->m_closeButton) frame->m_closeButton->onClick.Set([popup] {
    engine::Log::Info("MissionController: popup closed");
    popup->Dispose();
  });
  popup->bar = ProgressOf(frame->m_Bar2);
  if (popup->bar) popup->bar->SetMax(static_cast<float>(kAll));
  if (frame->m_Content) {
    frame->m_Content->SetVirtual();
    frame->m_Content->itemRenderer = [weak](int index, std::shared_ptr<fgui::GObject> item) {
      if (auto self = weak.lock()) self->ItemRenderer(index, item);
    };
    // As many rows as there are missions (a short table draws fewer than three).
    frame->m_Content->SetNumItems(static_cast<int>(sys->missons.size()));
  }
  if (const auto& bonus = frame->m_BtnMoney) {
    if (bonus->m_money) bonus->m_money->SetText(Calculator::GoldToString(popup->allMissionReward));
    if (bonus->view) bonus->view->onClick.Set([popup] { popup->AllMissionCompleteHandler(); });
  }
  const int n = sys->GetAllCompleteCount();
  if (popup->bar) popup->bar->SetValue(static_cast<float>(n));
  if (sys->CurrentGot()) popup->TakenLook();
  else popup->DriveBonus(n);
  if (auto* e = engine::Engine::Current()) e->StartTask(Monitor(weak, popup->monitorStopped_));
  engine::Log::Info("MissionController: daily missions opened, " + std::to_string(n) + "/" + std::to_string(kAll) + " done");
  return popup;
}

// At 3 of 3 the button accepts touches and its transition plays; at 2 of 3 it refuses them and the
// transition stops. Once the bonus is taken only the touch state is set, so the taken look stays.
void MissionController::DriveBonus(int count) {
  const auto& bonus = view->m_n0 ? view->m_n0->m_BtnMoney : nullptr;
  if (!bonus) return;
  if (bonus->view) bonus->view->SetTouchable(count == kAll);
  if (system->CurrentGot()) return;
  if (bonus->m_c1) bonus->m_c1->SetSelectedIndex(0);
  if (!bonus->m_t0) return;
  if (count == kAll) {
    // Ticks repeat this call, so a transition already playing is left to go on.
    if (!bonus->m_t0->playing()) bonus->m_t0->Play();
  } else {
    bonus->m_t0->Stop();
  }
}

void MissionController::TakenLook() {
  const auto& bonus = view->m_n0 ? view->m_n0->m_BtnMoney : nullptr;
  if (!bonus) return;
  if (bonus->m_c1) bonus->m_c1->SetSelectedIndex(1);
  // With the handler gone, touches that SetBar still permits pay nothing.
  if (bonus->view) bonus->view->onClick.Clear();
  if (bonus->m_t0) bonus->m_t0->Stop();
}

void MissionController::onElapsed() { SetBar(system->GetAllCompleteCount()); }

void MissionController::SetBar(int count) {
  if (bar) bar->SetValue(static_cast<float>(count));
  const auto& bonus = view->m_n0 ? view->m_n0->m_BtnMoney : nullptr;
  if (bonus && bonus->view) bonus->view->SetTouchable(count == kAll);
  if (!system->CurrentGot()) DriveBonus(count);
}

void MissionController::ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item) {
  // The list may ask for an index past the end when fewer missions have replaced those its size
  // was set for.
  if (index < 0 || index >= static_cast<int>(system->missons.size()) || !item || !item->asCom()) return;
  DailyMissionBase* mission = system->missons[static_cast<std::size_t>(index)].get();
  if (!mission) return;
  auto row = DailyTask::UI_TaskBar::CreateInstance(item->asCom());
  if (row->m_title) row->m_title->SetText(mission->TitleText());
  if (row->m_text) row->m_text->SetText(mission->Description());
  if (auto progress = ProgressOf(row->m_Bar1)) {
    progress->SetMin(0);
    progress->SetMax(static_cast<float>(mission->Count()));
    progress->SetValue(mission->Progress().ToFloat());
  }
  // The state's numeric value is used as the page index, so the order of MissionState must match
  // the row's pages.
  if (row->m_c1) row->m_c1->SetSelectedIndex(static_cast<int>(mission->State()));
  if (row->m_MoneyText) row->m_MoneyText->SetText(Calculator::GoldToString(mission->Reward()));
  if (!row->m_BtnReceive || !row->m_BtnReceive->view) return;
  std::weak_ptr<MissionController> weak = weak_from_this();
  // The id is kept next to the index because a new day can put another mission in the same place:
  // a row drawn for id 4 whose place now holds id 9 pays nothing and is drawn again.
  const int id = mission->MissionID();
  row->m_BtnReceive->view->onClick.Set([weak, index, id] {
    auto self = weak.lock();
    if (!self || self->Closing() || index >= static_cast<int>(self->system->missons.size())) return;
    DailyMissionBase* m = self->system->missons[static_cast<std::size_t>(index)].get();
    // The row may show an earlier day's mission until it is drawn again.
    if (!m || m->MissionID() != id) {
      engine::Log::Info("MissionController: the missions changed; the list is shown again");
    } else if (m->State() == MissionState::Got) {
      engine::Log::Info("MissionController: mission " + std::to_string(id) + " is taken already");
    } else {
      m->GetReward();
      if (m->State() != MissionState::Got)
        engine::Log::Info("MissionController: mission " + std::to_string(id) + " is not complete; nothing paid");
    }
    if (const auto& frame = self->view->m_n0; frame && frame->m_Content) {
      // The size is set again as well, since a new draw may hold a different number of missions.
      frame->m_Content->SetNumItems(static_cast<int>(self->system->missons.size()));
      frame->m_Content->RefreshVirtualList();
    }
  });
}

void MissionController::AllMissionCompleteHandler() {
  if (Closing()) return;
  if (system->CurrentGot()) {
    engine::Log::Info("MissionController: the all-missions bonus is taken already today");
    return;
  }
  // The button's state may be up to 0.5 s old (a new day, a mission not done): checked again here.
  if (system->GetAllCompleteCount() != kAll) {
    engine::Log::Info("MissionController: not all missions are done; no bonus");
    return;
  }
  Company* company = Company::Instance();
  if (!company) {
    engine::Log::Warning("MissionController: no headquarters to pay the bonus");
    return;
  }
  // Marked only once a headquarters is found, so a missing one leaves the bonus open. With 1000
  // gold in hand and a bonus of 500, the hand ends at 1500.
  system->SetCurrentGot(true);
  company->SetGoldByHand(company->GoldByHand() + allMissionReward);
  engine::Log::Info("MissionController: all-missions bonus taken, +" + Calculator::GoldToString(allMissionReward));
  TakenLook();
}

bool MissionController::Closing() const { return view && PopupGuard::IsClosing(view->view); }

// The popup is locked for the tick and not across the wait, so this task does not prolong its
// life. The flag is shared separately and can be read even after the popup is gone.
engine::Task MissionController::Monitor(std::weak_ptr<MissionController> self, std::shared_ptr<bool> stopped) {
  for (;;) {
    co_await engine::Delay{kRefreshSeconds};
    if (*stopped) break;
    auto popup = self.lock();
    if (!popup) break;
    popup->onElapsed();
  }
}

void MissionController::Dispose() {
  // The guard lets only the first call through, so a second tap on close starts no second task.
  if (!view || !PopupGuard::Enter(view->view)) return;
  if (view->m_c1) view->m_c1->SetSelectedIndex(1);
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    *monitorStopped_ = true;
    PopupController<DailyTask::UI_DailyTaskPopuo>::Dispose();
    return;
  }
  e->StartTask(CloseLater(shared_from_this()));
}

// The strong handle keeps the popup through the closing look; Monitor goes on ticking until the
// flag is set.
engine::Task MissionController::CloseLater(std::shared_ptr<MissionController> popup) {
  co_await engine::Delay{kCloseDelay};
  *popup->monitorStopped_ = true;
  // The base version is named explicitly: the override would return at the guard, which has
  // already been entered.
  popup->PopupController<DailyTask::UI_DailyTaskPopuo>::Dispose();
}
