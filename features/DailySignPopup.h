#pragma once
// What both sign-in popups share: the row read at opening, the seven marks, the sign and double
// buttons, and the closing look with its 0.5 s delay. A tap signs only while nothing is signed today,
// whatever this popup's marks say, so two popups open side by side cannot both pay.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/SignRecords.h"
#include "data/TableRows.h"
#include "features/DailySign.h"
#include "features/GetRewardAble.h"
#include "features/ManagementLevel.h"
#include "foundation/AdManager.h"
#include "foundation/ui/PopupController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"

template <class T>
class DailySignPopup : public PopupController<T>,
                       public GetRewardAble,
                       public std::enable_shared_from_this<DailySignPopup<T>> {
 public:
  static constexpr float kCloseDelay = 0.5f;

  std::optional<DailySignRow> row;         // at the management level when the popup was made
  std::vector<DailySignMark> weekSigns;    // one per slot

  // The first slot that today's sign-in fills; -1 when today is signed.
  int CurrentSlot() const {
    for (std::size_t i = 0; i < weekSigns.size(); ++i)
      if (weekSigns[i] == DailySignMark::Current) return static_cast<int>(i);
    return -1;
  }

  // The sign button.
  void SignHandle() { SignSlot(false); }
  // The double button: an advert first, paid whatever it reports.
  void SignDoubleHandle() {
    if (Closing()) return;
    if (CurrentSlot() < 0) {
      engine::Log::Info("DailySign: today is signed already; the double button does nothing");
      return;
    }
    auto self = this->shared_from_this();
    AdManager::ShowAd_Express_H([self](bool) { self->SignSlot(true); });
  }

  // The closing look now, the close 0.5 s later; later calls do nothing.
  void Dispose() override {
    if (!this->view || !PopupGuard::Enter(this->view->view)) return;
    if (this->view->m_c1) this->view->m_c1->SetSelectedIndex(1);
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
      PopupController<T>::Dispose();
      return;
    }
    e->StartTask(CloseLater(this->shared_from_this()), std::weak_ptr<const void>(this->view->view));
  }
  bool Closing() const { return this->view && PopupGuard::IsClosing(this->view->view); }

  // Shows the marks and the button row.
  virtual void Show() = 0;

 protected:
  explicit DailySignPopup(const char* component) : PopupController<T>("SignIn", component, CreateWay::UiRoot) {}

  void ReadRow() {
    DataManager* town = DataManager::Instance();
    const int level = ManagementLevel();
    if (const DailySignRow* r = town ? town->DataTablesHelper().QueryDailySignRowByLevel(level) : nullptr) row = *r;
    else engine::Log::Warning("DailySign: no DailySign row for management level " + std::to_string(level));
  }
  // The slot's coins at the row read at opening; 0 without a row.
  Money SlotMoney(int day) const {
    if (!row || day < 0 || day >= 7) return Money(0);
    return row->SlotMoneys()[static_cast<std::size_t>(day)];
  }

  // The close button and the two sign buttons of the popup's frame. The buttons hold the popup until
  // its view is disposed, which clears them.
  template <class Frame>
  void Wire(const std::shared_ptr<Frame>& frame) {
    if (!frame) return;
    auto self = this->shared_from_this();
    if (frame->m_closeButton && frame->m_closeButton->view) frame->m_closeButton->view->onClick.Set([self] {
      engine::Log::Info("DailySign: popup closed");
      self->Dispose();
    });
    if (!frame->m_Button) return;
    if (frame->m_Button->m_BtnSignIn && frame->m_Button->m_BtnSignIn->view)
      frame->m_Button->m_BtnSignIn->view->onClick.Set([self] { self->SignHandle(); });
    if (frame->m_Button->m_BtnDouble && frame->m_Button->m_BtnDouble->view)
      frame->m_Button->m_BtnDouble->view->onClick.Set([self] { self->SignDoubleHandle(); });
  }

 private:
  void SignSlot(bool twice) {
    if (Closing()) return;
    const int slot = CurrentSlot();
    if (slot < 0) {
      engine::Log::Info("DailySign: today is signed already; the sign button does nothing");
      return;
    }
    if (!DailySign::IsFirstThisDay()) {
      // Signed meanwhile (by another popup): nothing is paid, the marks follow the history.
      engine::Log::Info("DailySign: today was signed meanwhile; nothing paid");
      weekSigns = DailySign::WeekMarks();
      Show();
      return;
    }
    if (twice) GetDoubleReward(slot);
    else GetReward(slot);
    weekSigns[static_cast<std::size_t>(slot)] = DailySignMark::Got;
    engine::Log::Info("DailySign: slot " + std::to_string(slot + 1) + " signed" + (twice ? " double" : ""));
    Show();
  }

  static engine::Task CloseLater(std::shared_ptr<DailySignPopup> popup) {
    co_await engine::Delay{kCloseDelay};
    popup->PopupController<T>::Dispose();
  }
};
