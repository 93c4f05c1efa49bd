/*
 * Ends a merge game: the constructor works out the pay, wires the two buttons and starts the
 * count-up, and both buttons lead to Pay. Pay closes the view at once and leaves the gold and the
 * return to the town to PayAndLeave, which runs as a task after the passage delay. The button
 * handlers and the count-up share two heap flags, paid and token, and capture no this, so they
 * don't depend on the controller object staying alive.
 */
#include "merge_game/SettlementPop.h"

#include "data/Calculator.h"
#include "foundation/AdManager.h"
#include "foundation/MainPageController.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Transition.h"
#include "views/SyntheticTakeout/UI_BtnAdvertisement.h"
#include "views/SyntheticTakeout/UI_BtnReturn.h"
#include "views/SyntheticTakeout/UI_CoinsDynamicEffect.h"
#include "views/SyntheticTakeout/UI_TakeOutFoodEffect.h"

namespace {

void SelectPage(MainTabPage page) {
  if (auto c = MainPageController::GetMainPage()) c->SetSelectedIndex(static_cast<int>(page));
}

// The passage back to the town once the view is gone. It belongs to the mini-game's object, so a
// level unloaded meanwhile pays nothing.
engine::Task PayAndLeave(Money pay) {
  co_await engine::Delay{SettlementPop::kPassage};
  // The balance is read after the wait, so gold earned or spent during the passage is kept.
  if (Company* company = Company::Instance()) company->SetGoldByHand(company->GoldByHand() + pay);
  engine::Log::Info("MergeGame: settlement paid " + Calculator::GoldToString(pay));
  SceneHelper::Instance()->ShowCamera(ScenePlace::SP_City);
  if (MergeGameMain3D* game = MergeGameMain3D::Instance()) {
    game->GetNode()->SetActive(false);
    game->SetEnabled(false);
  }
  SelectPage(MainTabPage::Town);
  MainPageController::ShowGiftBox(true);
  engine::Log::Info("MergeGame: back in the town");
}

}  // namespace

SettlementPop::SettlementPop(std::shared_ptr<SyntheticTakeout::UI_settlement> v, Money once_, int winCount_)
    : PopupController<SyntheticTakeout::UI_settlement>(std::move(v)), winCount(winCount_), once(std::move(once_)) {
  // With once at 50 and 3 points pr is 150, and the advert button pays 300.
  pr = once * Money(winCount);
  ctx = std::make_shared<bool>(false);
  // The handlers are stored in the view's own buttons, so a strong reference here would make the
  // view keep itself alive.
  std::weak_ptr<SyntheticTakeout::UI_settlement> weak = view;
  auto paid = paid_;
  auto token = ctx;
  const Money plain = pr;
  if (view->m_BtnAdvertisement && view->m_BtnAdvertisement->view)
    view->m_BtnAdvertisement->view->onClick.Set([paid, token, weak, plain] {
      // Stops a second advert after payment. Pay tests the flag again, since the return button may
      // pay while the advert is still running.
      if (*paid) return;
      engine::Log::Info("MergeGame: the settlement advert for double pay");
      AdManager::ShowAd_Express_H([paid, token, weak, plain](bool) { Pay(paid, token, weak, plain * Money(2)); });
    });
  if (view->m_BtnReturn && view->m_BtnReturn->view)
    view->m_BtnReturn->view->onClick.Set([paid, token, weak, plain] { Pay(paid, token, weak, plain); });
  if (auto* e = engine::Engine::Current()) e->StartTask(RunEffect(view, winCount, ctx));
}

void SettlementPop::clickHandler(const Money& pay) { Pay(paid_, ctx, view, pay); }

void SettlementPop::Pay(const std::shared_ptr<bool>& paid, const std::shared_ptr<bool>& token,
                        const std::weak_ptr<SyntheticTakeout::UI_settlement>& view, const Money& pay) {
  // The flag is set before the view goes or a task starts, so a repeated press or a late advert
  // callback ends here.
  if (*paid) {
    engine::Log::Info("MergeGame: the settlement already paid");
    return;
  }
  *paid = true;
  *token = true;
  SelectPage(MainTabPage::Entering);
  if (auto v = view.lock()) v->Dispose();
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (game) e->StartTask(PayAndLeave(pay), game->GetNode());
  else e->StartTask(PayAndLeave(pay));
}

engine::Task SettlementPop::RunEffect(std::shared_ptr<SyntheticTakeout::UI_settlement> view, int winCount,
                                      std::shared_ptr<bool> token) {
  if (winCount == 0) {
    if (view->m_InCome) view->m_InCome->SetText(std::string(kIncomeIcon) + " + 0");
    co_return;
  }
  // One step per point: 8 points take 2 seconds at 0.25 each.
  for (int i = 1; i <= winCount; ++i) {
    if (*token || !view->view || view->view->IsDisposed()) co_return;
    auto food = SyntheticTakeout::UI_TakeOutFoodEffect::CreateComponent();
    auto coins = SyntheticTakeout::UI_CoinsDynamicEffect::CreateComponent();
    if (food) view->view->AddChild(food);
    if (coins) {
      view->view->AddChild(coins);
      auto& ad = view->m_BtnAdvertisement;
      if (ad && ad->view) {
        // Stacks the buttons upwards from the coins: with coins at y 600 and heights of 80 and 60,
        // the advert button lands at 520 and the return button at 460.
        ad->view->SetY(coins->y() - ad->view->height());
        if (auto& back = view->m_BtnReturn; back && back->view) back->view->SetY(ad->view->y() - back->view->height());
      }
    }
    co_await engine::Delay{kCountStep};
    // Pay may have disposed the view during the wait, so the token is tested before the label is
    // touched.
    if (*token) co_return;
    if (view->m_InCome)
      view->m_InCome->SetText(std::string(kIncomeIcon) + " +" + Calculator::GoldToString(Money(i)) + " k");
    if (view->m_t0) view->m_t0->Play();
  }
}
