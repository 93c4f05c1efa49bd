/*
 * Connects the mini-game page's buttons and counter to the MergeGameMain3D instance. Start takes
 * the controls from the bound view and sets the click handlers, so Bind has to come first; Update
 * then copies the game's count into the label. A bomb request passes through a short delay and an
 * advert before it reaches the game as nextBomb, 1 for the area bomb and -1 for the colour bomb.
 */
#include "merge_game/SyntheticInterface.h"

#include <fmt/format.h>

#include "foundation/AdManager.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "views/SyntheticTakeout/UI_BtnColorBomb.h"
#include "views/SyntheticTakeout/UI_BtnComplete.h"
#include "views/SyntheticTakeout/UI_BtnHelp.h"
#include "views/SyntheticTakeout/UI_BtnRange.h"
#include "views/SyntheticTakeout/UI_HelpPopup.h"

void SyntheticInterface::Start() {
  if (!_frame) {
    engine::Log::Warning("MergeGame: the game's screen has no view");
    return;
  }
  _count = _frame->m_text;
  _btnHelp = _frame->m_BtnHelp;
  _btnAreaBomb = _frame->m_BtnRange;
  _btnColorBomb = _frame->m_BtnColorBomb;
  _btnFinish = _frame->m_BtnComplete;
  auto rename = [](const std::shared_ptr<UiView>& b, const char* name) {
    if (b && b->view) b->view->SetName(name);
  };
  rename(_btnAreaBomb, "btn1");
  rename(_btnColorBomb, "btn2");
  rename(_btnHelp, "btnHelp");
  // The handlers live in the view and may outlast this component, so they hold a Ref and test it
  // before use.
  engine::Ref<SyntheticInterface> self = this;
  auto on = [](const std::shared_ptr<UiView>& b, std::function<void()> f) {
    if (b && b->view) b->view->onClick.Set(std::move(f));
  };
  on(_btnAreaBomb, [self] {
    if (self) self->BuyBomb(1);
  });
  on(_btnColorBomb, [self] {
    if (self) self->BuyBomb(-1);
  });
  on(_btnFinish, [self] {
    if (self) self->Finish();
  });
  on(_btnHelp, [self] {
    if (self) self->Help();
  });
}

void SyntheticInterface::Update() {
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  // _count stays null when Start found no view.
  if (_count && game) _count->SetText(fmt::format("{0}", game->winGameCount));
}

void SyntheticInterface::BuyBomb(int kind) {
  engine::Log::Info(kind == 1 ? "MergeGame: area bomb asked for" : "MergeGame: colour bomb asked for");
  GetNode()->GetEngine()->StartTask(BombAdvert(kind), this);
}

engine::Task SyntheticInterface::BombAdvert(int kind) {
  co_await engine::Delay{kAdvertDelay};
  engine::Ref<SyntheticInterface> self = this;
  // The advert may end after the level is gone, so the component and the game are both checked
  // when the callback comes.
  AdManager::ShowAd_Express_H([self, kind](bool) {
    MergeGameMain3D* game = MergeGameMain3D::Instance();
    if (!self || !game) return;
    // One value holds the request, so a later purchase replaces one still waiting: 1 followed by
    // -1 leaves the colour bomb.
    game->nextBomb = kind;
    const auto& frame = *self->_frame;
    std::shared_ptr<fgui::GTextField> label;
    if (kind == 1 && frame.m_BtnRange) label = frame.m_BtnRange->m_n4;
    if (kind == -1 && frame.m_BtnColorBomb) label = frame.m_BtnColorBomb->m_n4;
    if (label) label->SetText("使用中");
    engine::Log::Info(kind == 1 ? "MergeGame: area bomb bought" : "MergeGame: colour bomb bought");
  });
}

void SyntheticInterface::Finish() {
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  // After a settlement the instance can still exist with its object switched off, so testing for
  // null is not enough.
  if (!game || !game->IsActiveAndEnabled()) {
    engine::Log::Info("MergeGame: finish pressed with no game running");
    return;
  }
  engine::Log::Info("MergeGame: finish pressed");
  game->GameOver();
}

void SyntheticInterface::Help() {
  auto help = SyntheticTakeout::UI_HelpPopup::CreateInstance();
  help->view->MakeFullScreen();
  fgui::GRoot::inst()->AddChild(help->view);
  // The handler is stored in the popup itself; a strong reference would keep the popup alive after
  // it is disposed.
  std::weak_ptr<fgui::GComponent> weak = help->view;
  help->view->onClick.Set([weak] {
    if (auto v = weak.lock()) v->Dispose();
  });
  engine::Log::Info("MergeGame: help shown");
}
