/*
 * Runs a prize wheel from opening to payout. Open builds it and arms the spin button; a tap goes
 * through SpinHandle and an advert to StartSpin, which draws the prize and starts the turning
 * animation. When that ends, OpenReward offers the money, and CloseReward pays it or not, turns
 * the disc back to 0 and arms the button again. Dispose may come in between: it sets closing_,
 * which the later steps check, and with an engine running the views go after a delay.
 */
#include "features/TurnTable.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "features/ManagementLevel.h"
#include "foundation/AdManager.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/device/Random.h"
#include "platform/ui/UI.h"
#include "views/Turntable/UI_Get_AReward.h"
#include "views/Turntable/UI_Turntable.h"

namespace {

void SetQuota(const auto& coin, const Money& amount) {
  if (coin && coin->m_quota) coin->m_quota->SetText("+" + Calculator::GoldToString(amount));
}

}  // namespace

TurnTable::TurnTable() : PopupController<Turntable::UI_LuckyTurntable>("Turntable", "LuckyTurntable", CreateWay::UiRoot) {
  if (view->m_LuckyTurntableGroup) {
    table = view->m_LuckyTurntableGroup->m_Turntable;
    if (view->m_LuckyTurntableGroup->m_Button) btn = view->m_LuckyTurntableGroup->m_Button->view;
  }
  DataManager* town = DataManager::Instance();
  const int level = ManagementLevel();
  // Without a row the wheel still opens, but its quota texts stay as they are and SpinHandle
  // refuses to turn.
  if (const WheelMoneyRow* r = town ? town->DataTablesHelper().QueryWheelMoneyRowByLevel(level) : nullptr) row = *r;
  else engine::Log::Warning("TurnTable: no WheelMoney row for management level " + std::to_string(level));
  if (table && row) {
    const auto prizes = row->SlotMoneys();
    // The coins follow the order of the prizes, which StartSpin indexes by slot: slot 2 pays
    // prizes[2], the amount on m_Coin3.
    SetQuota(table->m_Coin1, prizes[0]);
    SetQuota(table->m_Coin2, prizes[1]);
    SetQuota(table->m_Coin3, prizes[2]);
    SetQuota(table->m_Coin4, prizes[3]);
    SetQuota(table->m_Coin5, prizes[4]);
    SetQuota(table->m_Coin6, prizes[5]);
  }
}

std::shared_ptr<TurnTable> TurnTable::Open() {
  if (!fgui::UIPackage::GetByName("Turntable")) {
    engine::Log::Warning("TurnTable: the package \"Turntable\" is not loaded; no wheel opens");
    return nullptr;
  }
  auto wheel = std::make_shared<TurnTable>();
  // The buttons hold the wheel until its view is disposed, which clears them.
  if (wheel->view->m_closeButton && wheel->view->m_closeButton->view)
    wheel->view->m_closeButton->view->onClick.Set([wheel] {
      engine::Log::Info("TurnTable: wheel closed");
      wheel->Dispose();
    });
  wheel->getRewardIsOpen = false;
  // This has to wait until make_shared has returned: ArmSpinButton calls shared_from_this, which
  // needs an owning pointer and would throw in the constructor.
  wheel->ArmSpinButton();
  engine::Log::Info("TurnTable: lucky wheel opened");
  return wheel;
}

void TurnTable::ArmSpinButton() {
  if (!btn) return;
  auto self = shared_from_this();
  btn->onClick.Set([self] { self->SpinHandle(); });
}

TurnTable::Spin TurnTable::DrawSpin(engine::Random& random) {
  Spin s;
  s.slot = random.Range(0, kSlots);
  s.turns = random.Range(3, 6);
  s.jitter = random.Range(-29, 30);
  s.duration = random.Range(4.0f, 6.0f);
  return s;
}

void TurnTable::SpinHandle() {
  if (closing_ || Spinning() || getRewardIsOpen) {
    engine::Log::Info("TurnTable: the wheel is busy; the spin button does nothing");
    return;
  }
  if (!row) {
    engine::Log::Warning("TurnTable: no prizes at this level; the wheel does not turn");
    return;
  }
  // Disarmed before the advert, because the new spin starts only after it and Spinning could not
  // hold back a second tap until then. CloseReward arms the button again.
  if (btn) btn->onClick.Clear();
  // Weak, so the advert's callback neither keeps a closed wheel alive nor spins one that is gone.
  std::weak_ptr<TurnTable> weak = weak_from_this();
  // Spun whatever the advert reports.
  AdManager::ShowAd_Express_H([weak](bool) {
    if (auto self = weak.lock()) self->StartSpin();
  });
}

void TurnTable::StartSpin() {
  if (closing_ || !table || !table->view) return;
  const Spin s = DrawSpin(engine::Random::Global());
  // The prize is settled here, before the disc moves; the animation only leads up to it. The row
  // must exist, which SpinHandle has checked.
  rewardMoney = row->SlotMoneys()[static_cast<std::size_t>(s.slot)];
  rotationTarget = s.Rotation();
  duration = s.duration;
  getRewardIsOpen = false;
  std::weak_ptr<fgui::GComponent> disc = table->view;
  const float from = table->view->rotation();
  std::weak_ptr<TurnTable> weak = weak_from_this();
  // The angle runs down from where the disc stands: from 0, a target of 1200 would end at -1200.
  // The getter and setter hold the disc weakly, as the view can go while the tween still refers to
  // it.
  spin_ = engine::Tweens::To(
      nullptr, [disc] { auto d = disc.lock(); return d ? d->rotation() : 0.f; },
      [disc](float v) {
        if (auto d = disc.lock()) d->SetRotation(v);
      },
      from - rotationTarget, duration);
  spin_->SetEase(engine::Ease::OutExpo).OnComplete([weak] {
    if (auto self = weak.lock()) self->OpenReward();
  });
  if (btn) btn->onClick.Clear();
  engine::Log::Info("TurnTable: spinning to prize " + std::to_string(s.slot + 1) + " (" +
                    Calculator::GoldToString(rewardMoney) + ") for " + std::to_string(duration) + " s");
}

void TurnTable::OpenReward() {
  if (getRewardIsOpen || closing_) return;
  getRewardIsOpen = true;
  getreward = Turntable::UI_Get_AReward::CreateInstance();
  getreward->view->MakeFullScreen();
  if (getreward->m_RewardPopup && getreward->m_RewardPopup->m_InCome)
    getreward->m_RewardPopup->m_InCome->SetText("+" + Calculator::GoldToString(rewardMoney));
  fgui::GRoot::inst()->AddChild(getreward->view);
  if (!getreward->m_RewardPopup) return;
  std::weak_ptr<TurnTable> weak = weak_from_this();
  if (getreward->m_RewardPopup->m_closeButton && getreward->m_RewardPopup->m_closeButton->view)
    getreward->m_RewardPopup->m_closeButton->view->onClick.Set([weak] {
      if (auto self = weak.lock()) self->CloseReward(false);
    });
  if (getreward->m_RewardPopup->m_BtnGot) getreward->m_RewardPopup->m_BtnGot->onClick.Set([weak] {
    if (auto self = weak.lock()) self->CloseReward(true);
  });
  engine::Log::Info("TurnTable: prize offered, +" + Calculator::GoldToString(rewardMoney));
}

void TurnTable::CloseReward(bool pay) {
  // The flag lets each offer close once, so a second tap on either button cannot pay again.
  if (!getRewardIsOpen) return;
  // Dispose leaves an open prize view up until the delay is over, so a claim can still arrive
  // here; it then closes unpaid.
  if (pay && closing_) {
    engine::Log::Info("TurnTable: the wheel is closing; the prize is not paid");
    pay = false;
  }
  if (pay) {
    if (Company* company = Company::Instance()) {
      company->SetGoldByHand(company->GoldByHand() + rewardMoney);
      engine::Log::Info("TurnTable: prize taken, +" + Calculator::GoldToString(rewardMoney));
    } else {
      engine::Log::Warning("TurnTable: no headquarters to pay the prize");
    }
  } else {
    engine::Log::Info("TurnTable: prize left");
  }
  getRewardIsOpen = false;
  if (getreward) getreward->Dispose();
  if (table && table->view) table->view->SetRotation(0);
  if (!closing_) ArmSpinButton();
}

void TurnTable::Dispose() {
  if (closing_) return;
  closing_ = true;
  // A spin still turning ends with the wheel: no prize view, nothing paid.
  if (spin_) spin_->Kill();
  if (view && view->m_c1) view->m_c1->SetSelectedIndex(1);
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    PopupController<Turntable::UI_LuckyTurntable>::Dispose();
    if (getreward) getreward->Dispose();
    return;
  }
  e->StartTask(CloseLater(shared_from_this()), std::weak_ptr<const void>(view->view));
}

// The pointer is taken by value, so the coroutine's own copy keeps the wheel alive through the
// delay.
engine::Task TurnTable::CloseLater(std::shared_ptr<TurnTable> wheel) {
  co_await engine::Delay{kCloseDelay};
  // Named through the base class, since the wheel's own Dispose would return at once with closing_
  // set.
  wheel->PopupController<Turntable::UI_LuckyTurntable>::Dispose();
  if (wheel->getreward) wheel->getreward->Dispose();
}
