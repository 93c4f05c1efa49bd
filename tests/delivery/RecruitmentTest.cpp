// Rider recruitment: the draw's tickets and cards, and the panel's pages, empty slots and hires.
#include <gtest/gtest.h>

#include <set>

#include "delivery/RecruitmentPageController.h"
#include "platform/core/Log.h"
#include "tests/delivery/RiderPageWorld.h"
#include "views/SignIn/UI_GetCharacter.h"

namespace {

// Starts from a zeroed row, so the columns not named here stay 0. The hero rate may be left out.
CardPoolRow Rates(float normal, float advanced, float rare, float legend, float hero = 0) {
  CardPoolRow row{};
  row.RateNormal = normal;
  row.RateAdvanced = advanced;
  row.RateRare = rare;
  row.RateLegend = legend;
  row.RateHero = hero;
  return row;
}

// Each drawn card is a pair of its card row and the speed row of its quality. The names stay in
// draw order.
std::vector<std::string> DrawnNames(const std::vector<CardPoolBig::Card>& cards) {
  std::vector<std::string> out;
  for (const auto& [card, speed] : cards) out.push_back(*card.Name);
  return out;
}

// The page's sheets with one CardPool row at HR level 0 (its rates, then the hero rate).
Sheets WithOdds(const std::string& rates) {
  // Replaces only the CardPool sheet and gives it a single row, so every HR level but 0 has none.
  // The text must hold five rates, the hero's last.
  Sheets s = RiderPageSheets();
  s["CardPool"] = "Level,RateNormal,RateAdvanced,RateRare,RateLegend,RateHero,UpgradeMoney,DisplayModel,TextDescription\n0," +
                  rates + ",100,0,H0\n";
  return s;
}

std::vector<std::string> Available(const CardPoolBig& pool, Quality q) {
  std::vector<std::string> out;
  for (const auto& row : pool.Available(q)) out.push_back(*row.Name);
  return out;
}

}  // namespace

TEST(RecruitmentTickets, EachQualityGetsOneTicketPerWholeNumberBelowItsRateTimesAHundred) {
  struct Case {
    const char* what;
    CardPoolRow row;
    // A rate gives one ticket for each whole number from 0 that is below rate times 100. 0.25
    // gives 0 to 24, so 25. In single precision 0.6 times 100 lands just above 60, so 60 itself
    // still counts and makes 61. A negative rate gives none.
    std::array<std::size_t, 4> counts;  // Normal, Advanced, Rare, Legend
  };
  const Case cases[] = {
      {"0.7 / 0.2 / 0.1 / 0", Rates(0.7f, 0.2f, 0.1f, 0), {70, 20, 10, 0}},
      {"single-precision products just above 60 and 30", Rates(0.6f, 0.3f, 0.1f, 0), {61, 31, 10, 0}},
      {"a quarter", Rates(0.25f, 0, 0, 0), {25, 0, 0, 0}},
      {"negative and zero rates", Rates(-0.5f, 0, 0, 0.01f), {0, 0, 0, 1}},
      {"the hero rate is not read", Rates(0, 0, 0, 0, 1), {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto tickets = CardPoolBig::Tickets(c.row);
    std::array<std::size_t, 4> counts{};
    for (Quality q : tickets) {
      // The quality is used as an index into four counters, so a hero ticket has to end the test
      // before it writes past them.
      ASSERT_LT(static_cast<int>(q), 4) << c.what << ": a hero ticket";
      ++counts[static_cast<std::size_t>(q)];
    }
    EXPECT_EQ(counts, c.counts) << c.what;
    // Tickets come in quality order.
    EXPECT_TRUE(std::is_sorted(tickets.begin(), tickets.end())) << c.what;
  }
}

using RecruitmentDraw = RiderPageWorld;

TEST_F(RecruitmentDraw, ALevelWithoutARowOrWithoutTicketsSamplesNothing) {
  // Level 0 then has a row whose only rate is the hero's, which makes no tickets, and level 7 has
  // no row at all. Both have to end in an empty draw.
  Bind(WithOdds("0,0,0,0,1"));
  auto pool = CardPoolBig::Create();
  EXPECT_FALSE(pool->SampleQuality(0).has_value()) << "no ticket";
  EXPECT_FALSE(pool->SampleQuality(7).has_value()) << "no row";
  EXPECT_TRUE(pool->RandomCard(0, 3).empty());
  EXPECT_TRUE(pool->RandomCard(7, 3).empty());
  EXPECT_FALSE(pool->CanDraw(0));
}

TEST_F(RecruitmentDraw, OneDrawShowsDifferentUnownedCardsAndLeavesThePoolWithTheSameCards) {
  auto pool = CardPoolBig::Create();
  pool->OnEmploy("A");  // owned
  const auto before = pool->cards.size();
  // The draw is random, so the rules are checked over many rounds. The pool is carried from one
  // round to the next, and a card lost in any of them would show.
  for (int round = 0; round < 40; ++round) {
    // A multiset notices a card listed twice as well as one lost. It ignores order, which a draw
    // may change, since drawn cards go to the end of their list.
    std::multiset<std::string> held;
    for (int q = 0; q <= static_cast<int>(Quality::Hero); ++q)
      for (const auto& n : Available(*pool, static_cast<Quality>(q))) held.insert(n);
    const auto drawn = DrawnNames(pool->RandomCard(0, 3));
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), drawn.size()) << "a card twice";
    for (const auto& n : drawn) {
      EXPECT_NE(n, "A") << "an owned card";
      EXPECT_NE(n, "F") << "a hero from a sampled draw";
      EXPECT_NE(n, "C") << "a rare card at a rate of 0";
    }
    std::multiset<std::string> after;
    for (int q = 0; q <= static_cast<int>(Quality::Hero); ++q)
      for (const auto& n : Available(*pool, static_cast<Quality>(q))) after.insert(n);
    EXPECT_EQ(after, held);
  }
  EXPECT_EQ(pool->cards.size(), before);
}

TEST_F(RecruitmentDraw, DrawnCardsMoveToTheEndOfTheirListAndAFiredRidersCardComesBack) {
  // Only Normal can be sampled with these odds, so the draws concern just A and E.
  Bind(WithOdds("1,0,0,0,0"));
  auto pool = CardPoolBig::Create();
  const auto drawn = DrawnNames(pool->RandomCard(0, 1));
  ASSERT_EQ(drawn.size(), 1u);
  // The drawn card was put back behind the other one, so it is the last of its list.
  EXPECT_EQ(Available(*pool, Quality::Normal).back(), drawn[0]);

  pool->OnEmploy("A");
  pool->OnEmploy("E");
  EXPECT_TRUE(pool->RandomCard(0, 3).empty()) << "every Normal card is owned";
  pool->OnDisMiss("E");
  // Three cards are asked for and one is free. The draw comes back short instead of repeating E.
  EXPECT_EQ(DrawnNames(pool->RandomCard(0, 3)), std::vector<std::string>{"E"}) << "a short draw of the one card back";
}

TEST_F(RecruitmentDraw, OnlyAGivenQualityDrawsAHero) {
  auto pool = CardPoolBig::Create();
  // Given a quality, the draw uses no tickets, which is the way to F. Three are asked for and the
  // single hero comes back.
  EXPECT_EQ(DrawnNames(pool->SpecQualityCard(Quality::Hero, 3)), std::vector<std::string>{"F"});
  const auto legends = DrawnNames(pool->SpecQualityCard(Quality::Legend, 2));
  EXPECT_EQ(legends, std::vector<std::string>{"D"});
  for (int i = 0; i < 60; ++i)
    for (const auto& [card, speed] : pool->RandomCard(0, 3)) {
      EXPECT_NE(card.Quality, Quality::Hero);
      // The speed row travels with the card, so both have to be of the same quality.
      EXPECT_EQ(speed.Quality, card.Quality) << "the card's speed row";
    }
}

// ---- the panel ----------------------------------------------------------------------------------

class RecruitmentPanel : public RiderPageWorld {
protected:
  // Opens the rider page first and lays the panel over it at full screen. The controller makes its
  // first draw while opening, so the slots can be read straight away.
  std::shared_ptr<RecruitmentPageController> Open() {
    OpenPage();
    auto view = Popup::UI_DelvieryManBiographyPanel::CreateInstance();
    view->view->MakeFullScreen();
    fgui::GRoot::inst()->AddChild(view->view);
    return std::make_shared<RecruitmentPageController>(view);
  }
  // The slots in the order of the draw: entry i shows the i-th drawn card, or is hidden when the
  // draw was shorter.
  static std::vector<std::shared_ptr<Popup::UI_Card>> Slots(const RecruitmentPageController& panel) {
    const auto& c = panel.view->m_TakeoutCard;
    return {c->m_Card1, c->m_Card2, c->m_Card3};
  }
  // Skips hidden slots whatever their text says, and returns null when the card is not on show.
  static std::shared_ptr<Popup::UI_Card> SlotOf(const RecruitmentPageController& panel, const std::string& name) {
    for (const auto& s : Slots(panel))
      if (s->view->visible() && s->m_Name->text() == name) return s;
    return nullptr;
  }
};

TEST_F(RecruitmentPanel, SuccessiveDrawsFlipTheCardPage) {
  auto panel = Open();
  const auto& page = panel->view->m_TakeoutCard->m_c1;
  EXPECT_EQ(page->selectedIndex(), 0);
  Click(panel->refreshBtn);  // the advert succeeds at once
  // Each draw turns the page to its other side, from 0 to 1 here and back to 0 with the next one.
  EXPECT_EQ(page->selectedIndex(), 1);
  panel->RefreshHandler();
  EXPECT_EQ(page->selectedIndex(), 0);
  for (const auto& slot : Slots(*panel)) EXPECT_TRUE(slot->view->visible());
}

TEST_F(RecruitmentPanel, ASlotTheDrawLeftEmptyIsHiddenAndHiresNothing) {
  // Bound before the panel opens, because opening already draws from the pool.
  Bind(WithOdds("1,0,0,0,0"));
  auto panel = Open();
  // Hired behind the panel's back, so the cards drawn on opening are out of date and a new draw is
  // needed before the slots are checked.
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  // Only E is left of the one quality the odds sample: three passes, one card.
  panel->RefreshDelvieryMan();
  ASSERT_EQ(DrawnNames(panel->RandomCards), std::vector<std::string>{"E"});
  const auto slots = Slots(*panel);
  EXPECT_TRUE(slots[0]->view->visible());
  EXPECT_EQ(slots[0]->m_Name->text(), "E");
  for (int i : {1, 2}) {
    EXPECT_FALSE(slots[i]->view->visible());
    // A hidden slot also loses its handler. A press left over from an earlier draw would otherwise
    // still hire that slot's former card.
    EXPECT_TRUE(Root(slots[i]->m_BtnHire)->onClick.isEmpty());
    Click(Root(slots[i]->m_BtnHire));
  }
  EXPECT_EQ(Mgr()->AllDeliveryMenCount(), 1);
  EXPECT_FALSE(panel->view->view->IsDisposed());
}

TEST_F(RecruitmentPanel, HiringAFemaleStarShowsHerRevealAndClosesThePanel) {
  auto panel = Open();
  // The Legend card comes up by chance, so the panel draws again until it is shown, at most 200
  // times. The loop stops as soon as it is there, since one more draw could remove it.
  for (int i = 0; i < 200 && !SlotOf(*panel, "D"); ++i) panel->RefreshDelvieryMan();
  auto slot = SlotOf(*panel, "D");
  ASSERT_NE(slot, nullptr) << "the Legend card never came up";
  EXPECT_EQ(slot->m_Quality->text(), "女明星外卖员");
  EXPECT_EQ(slot->m_BG->url(), "ui://n16w4m5pqb9d3f");
  EXPECT_EQ(slot->m_Profile->url(), "ui://Animation/LegendaryTakeoutGirl");
  engine::LogCapture log;
  SetGold(1000);
  Click(Root(slot->m_BtnHire));
  // The first press has hired D and closed the panel. The second must do nothing, which the count
  // of one success line below confirms.
  Click(Root(slot->m_BtnHire));  // a second press as the panel goes
  ASSERT_NE(Mgr()->GetDeliveryManByName("D"), nullptr);
  EXPECT_EQ(panel->Hired(), Mgr()->GetDeliveryManByName("D"));
  EXPECT_EQ(log.Count("外卖员D雇佣成功（女明星外卖员）"), 1u);
  EXPECT_EQ(Gold(), 1000) << "the panel charges nothing";
  EXPECT_TRUE(panel->view->view->IsDisposed());
  // The reveal is a popup of its own, so it outlives the panel that was disposed of just before.
  auto reveal = TopPopup<SignIn::UI_GetCharacter>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->m_text->text(), "获得女明星外卖员");
  EXPECT_EQ(reveal->m_name->text(), "D");
  EXPECT_EQ(reveal->m_character->url(), "ui://Animation/LegendaryTakeoutGirlYeah");
  // Over the page, not beside it: the reveal's see-through backdrop covers the whole screen, so the
  // page behind does not read through it, and a tap anywhere lands on the reveal.
  ASSERT_NE(reveal->m_InteractablePanel, nullptr);
  EXPECT_NE(reveal->m_InteractablePanel->shape(), fgui::GGraph::Shape::Empty);
  EXPECT_EQ(reveal->m_InteractablePanel->width(), fgui::GRoot::inst()->width());
  EXPECT_EQ(reveal->m_InteractablePanel->height(), fgui::GRoot::inst()->height());
  // A point near the corner, where only the backdrop that fills the screen is expected to take the
  // tap.
  EXPECT_EQ(fgui::GRoot::inst()->HitTest({5, 5}), reveal->m_InteractablePanel);
  Click(reveal->view);
  EXPECT_TRUE(reveal->view->IsDisposed());
}

TEST_F(RecruitmentPanel, AHireThatGivesNoRiderKeepsThePanelOpenAndTakesNoMoney) {
  auto panel = Open();
  auto slot = Slots(*panel)[0];
  // Copied before anything else happens, as later draws write other names into the same slot.
  const std::string name = slot->m_Name->text();
  // The slot still offers the card, but its rider is now owned, so the manager refuses the press
  // that follows and returns null.
  ASSERT_NE(Mgr()->CreateNewDeliveryman(name), nullptr);  // owned since the draw (a tool or the tutorial)
  SetGold(800);
  engine::LogCapture log;
  Click(Root(slot->m_BtnHire));
  EXPECT_FALSE(panel->view->view->IsDisposed());
  // Without a rider the panel records no hire and stays open, so the player can choose another
  // card.
  EXPECT_EQ(panel->Hired(), nullptr);
  EXPECT_EQ(Gold(), 800);
  EXPECT_TRUE(log.Contains("雇佣失败")) << "the press says why";
  // Another card of a new draw still hires.
  for (int i = 0; i < 50 && (panel->RandomCards.empty() || *panel->RandomCards[0].first.Name == name); ++i)
    panel->RefreshDelvieryMan();
  // Guards the press below: an empty draw would leave the first slot hidden with nothing to hire.
  ASSERT_FALSE(panel->RandomCards.empty());
  Click(Root(Slots(*panel)[0]->m_BtnHire));
  EXPECT_NE(panel->Hired(), nullptr);
}
