/*
 * Runs the recruitment panel from draw to reveal. A draw fills RandomCards, ItemRenderer shows
 * them in three slots and binds their hire buttons, and a press leads to CardHireHandler, which
 * asks DeliverymanMgr for the rider. Only a successful hire disposes of the controller and opens
 * the reveal. Callbacks hold a weak copy of alive_ and check it before they touch the controller.
 */
#include "delivery/RecruitmentPageController.h"

#include <algorithm>

#include "delivery/DeliveryPageController.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "foundation/AdManager.h"
#include "foundation/ui/PopupGuard.h"
#include "headquarters/CompanyInside.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "views/SignIn/UI_GetCharacter.h"

namespace {

std::string CardName(const DeliveryManCardPoolRow& row) { return row.Name.value_or(std::string()); }

void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text) {
  if (field) field->SetText(text);
}
void SetUrl(const std::shared_ptr<fgui::GLoader>& loader, const std::string& url) {
  if (loader) loader->SetUrl(url);
}

}  // namespace

int RecruitmentPageController::HrLevel() {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(RoomBase::RoomType::Hr) : nullptr;
  return room ? room->Level() : 0;
}

RecruitmentPageController::CardLook RecruitmentPageController::LookOf(const DeliveryManCardPoolRow& card) {
  switch (card.Quality) {
    case Quality::Normal:
      return {"ui://n16w4m5pqb9d3e", "初级外卖员", "#CCCCCC", "ui://Animation/Lv1Takeout", "ui://Animation/Lv1TakeoutYeah"};
    case Quality::Advanced:
      return {"ui://n16w4m5pqb9d3g", "高级外卖员", "#009DFF", "ui://Animation/Lv2Takeout", "ui://Animation/Lv2TakeoutYeah"};
    case Quality::Rare:
      return {"ui://n16w4m5pqb9d3i", "稀有外卖员", "#ED39F0", "ui://Animation/Lv3Takeout", "ui://Animation/Lv3TakeoutYeah"};
    case Quality::Legend:
      // Only Legend looks depend on sex; any value other than male takes the female star's look.
      if (card.Sex == Sex::male)
        return {"ui://n16w4m5pqb9d3f", "男明星外卖员", "#FFAD00", "ui://Animation/LegendaryTakeoutMan",
                "ui://Animation/LegendaryTakeoutManYeah"};
      return {"ui://n16w4m5pqb9d3f", "女明星外卖员", "#FFAD00", "ui://Animation/LegendaryTakeoutGirl",
              "ui://Animation/LegendaryTakeoutGirlYeah"};
    case Quality::Hero: {
      // A hero shows the same portrait on the card and in the reveal.
      const std::string portrait = DeliveryPageController::HeroProfileOf(CardName(card));
      return {"ui://n16w4m5pqb9d3f", "英雄外卖员", "#FFAD00", portrait, portrait};
    }
  }
  // Reached only by a quality value outside the enum cases above; every field is then empty.
  return {};
}

RecruitmentPageController::RecruitmentPageController(std::shared_ptr<Popup::UI_DelvieryManBiographyPanel> panel)
    : ViewController(std::move(panel)) {
  // The first draw therefore shows page 0, and each later one flips the page: 1, 0, 1 and so on.
  isZero = true;
  RefreshDelvieryMan();
  refreshBtn = view && view->m_BtnRefresh ? view->m_BtnRefresh->view : nullptr;
  if (refreshBtn) {
    std::weak_ptr<int> alive = alive_;
    refreshBtn->onClick.Set([this, alive] {
      if (alive.lock()) RefreshHandler();
    });
  }
}

DeliveryRider* RecruitmentPageController::Hired() const { return hired_.Get(); }

void RecruitmentPageController::RefreshDelvieryMan() {
  if (!view || !view->m_TakeoutCard) return;
  const auto& cards = view->m_TakeoutCard;
  if (cards->m_c1) cards->m_c1->SetSelectedIndex(isZero ? 0 : 1);
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  // Emptied before the draw, so that without a manager or a pool the old cards are gone and all
  // three slots are hidden.
  RandomCards.clear();
  if (mgr && mgr->CardPool) RandomCards = mgr->CardPool->RandomCard(HrLevel(), kCardCount);
  ItemRenderer(0, cards->m_Card1);
  ItemRenderer(1, cards->m_Card2);
  ItemRenderer(2, cards->m_Card3);
  isZero = !isZero;

  std::string names;
  for (const auto& [card, speed] : RandomCards) names += (names.empty() ? "" : "、") + CardName(card);
  if (RandomCards.empty()) engine::Log::Info("抽卡：卡池里没有可抽的外卖员");
  else engine::Log::Info("抽卡：抽到" + names);
}

// Starts no advert once the panel is closing, as the redraw would have nothing left to show.
void RecruitmentPageController::RefreshHandler() {
  if (view && PopupGuard::IsClosing(view->asCom())) {
    engine::Log::Info("重抽失败：招聘面板正在关闭");
    return;
  }
  // The advert may end after the controller has been destroyed; the weak pointer has then expired
  // and the callback does nothing.
  std::weak_ptr<int> alive = alive_;
  // The advert's flag is not consulted: every callback redraws.
  AdManager::ShowAd_Express_H([this, alive](bool) {
    if (alive.lock()) RefreshDelvieryMan();
  });
}

void RecruitmentPageController::ItemRenderer(int index, const std::shared_ptr<Popup::UI_Card>& item) {
  if (!item || !item->view) return;
  const std::shared_ptr<fgui::GObject> hire = item->m_BtnHire ? item->m_BtnHire->view : nullptr;
  if (index < 0 || index >= static_cast<int>(RandomCards.size())) {
    // The draw came up short: an empty slot shows nothing and offers no hire.
    item->view->SetVisible(false);
    SetText(item->m_Name, "");
    if (hire) {
      // The slot may have held a card in the previous draw, so its reveal picture and its click
      // handler are both removed.
      hire->data.reset();
      hire->onClick.Clear();
    }
    return;
  }
  const DeliveryManCardPoolRow& card = RandomCards[static_cast<std::size_t>(index)].first;
  const CardLook look = LookOf(card);
  item->view->SetVisible(true);
  SetText(item->m_Name, CardName(card));
  SetUrl(item->m_BG, look.background);
  SetText(item->m_Quality, look.qualityText);
  if (item->m_Quality) item->m_Quality->SetColor(look.colour);
  SetUrl(item->m_Profile, look.profile);
  if (hire) {
    // The reveal picture travels on the button itself, and CardHireHandler reads it back from
    // there after the hire.
    hire->data = look.reveal;
    std::weak_ptr<int> alive = alive_;
    hire->onClick.Set([this, alive](fgui::EventContext& context) {
      if (alive.lock()) CardHireHandler(context);
    });
  }
}

// Works from the pressed button alone: its parent is the card, and the texts shown on that card
// give the name and quality. The name must belong to the current draw before the manager is asked
// for a rider.
void RecruitmentPageController::CardHireHandler(fgui::EventContext& context) {
  const std::shared_ptr<fgui::GComponent> root = view ? view->asCom() : nullptr;
  if (PopupGuard::IsClosing(root)) return;  // a second press while the panel goes
  const std::shared_ptr<fgui::GObject> button = context.sender;
  const std::shared_ptr<fgui::GComponent> cardView = button ? button->parent() : nullptr;
  if (!cardView) return;
  // A temporary wrapper around the existing card view, used to reach its text fields by name.
  const Popup::UI_Card card(cardView);
  const std::string name = card.m_Name ? card.m_Name->text() : std::string();
  const std::string quality = card.m_Quality ? card.m_Quality->text() : std::string();
  // An emptied slot has an empty name, which is refused here even if a drawn row has no name
  // either.
  const bool drawn = std::any_of(RandomCards.begin(), RandomCards.end(),
                                 [&](const CardPoolBig::Card& c) { return !name.empty() && CardName(c.first) == name; });
  if (!drawn) {
    engine::Log::Info("雇佣失败：这张卡没有外卖员");
    return;
  }
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  DeliveryRider* rider = mgr ? mgr->CreateNewDeliveryman(name) : nullptr;
  if (!rider) {
    // The price was paid when the panel opened: it stays open for another card.
    engine::Log::Info("雇佣失败：" + name + "没有成为外卖员，请换一张卡");
    return;
  }
  // Marked as closing only after the hire has succeeded; done earlier, a failed hire would block
  // the next press on a panel that stays open.
  PopupGuard::Enter(root);
  hired_ = rider;
  engine::Log::Info("外卖员" + name + "雇佣成功（" + quality + "）");
  // The pointer form of any_cast gives null rather than throwing when the button carries no
  // string; the reveal then opens with an empty picture address.
  const std::string* reveal = std::any_cast<std::string>(&button->data);
  const std::string url = reveal ? *reveal : std::string();
  // Name, quality and picture address are local copies and AddCharacter is static, so the reveal
  // needs nothing from the controller after this call.
  Dispose();
  AddCharacter(name, quality, url);
}

void RecruitmentPageController::AddCharacter(const std::string& name, const std::string& quality, const std::string& url) {
  auto reveal = SignIn::UI_GetCharacter::CreateInstance();
  if (!reveal || !reveal->view) return;
  auto root = fgui::GRoot::inst();
  root->AddChild(reveal->view);
  reveal->view->MakeFullScreen();
  SetText(reveal->m_name, name);
  SetUrl(reveal->m_character, url);
  SetText(reveal->m_text, "获得" + quality);
  // The view stores this handler, so a strong pointer in it would make the view keep itself alive.
  std::weak_ptr<fgui::GComponent> weak = reveal->view;
  reveal->view->onClick.Set(PopupGuard::Once(reveal->view, [weak] {
    if (auto v = weak.lock()) v->Dispose();
  }));
}
