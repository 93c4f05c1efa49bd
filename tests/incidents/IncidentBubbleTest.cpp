// The two incident bubbles: the icon bubble by kind and the life-bar button.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "incidents/HudBloodBar.h"
#include "incidents/HudIncident.h"
#include "IncidentWorld.h"

namespace {
// Fixture for both bubbles; each is built straight on a bare node, with no incident behind it.
class IncidentBubble : public IncidentWorld {};
}  // namespace

TEST_F(IncidentBubble, TheIconBubbleShowsItsKindAndLetsASwipeThrough) {
  // Every kind is listed with the icon it must show, so a swapped pair of icons fails on its own
  // row.
  const std::pair<E_TriggerType, const char*> cases[] = {
      {E_TriggerType::Tornado, "ui://7zka63zlqqq9c"},   {E_TriggerType::RoadDamage, "ui://7zka63zlqqq97"},
      {E_TriggerType::StealFood, "ui://7zka63zlnr35r"}, {E_TriggerType::PeerCompetition, "ui://7zka63zlqqq99"},
      {E_TriggerType::Fire, "ui://7zka63zlqqq9a"},      {E_TriggerType::Storm, "ui://7zka63zlqqq96"},
  };
  for (auto [type, icon] : cases) {
    // A fresh frame under a fresh road for each kind, so no bubble inherits the scale or icon set
    // by the one before.
    engine::Node* frame = Make("Hud", Make("road"));
    HudIncident bubble(frame, type);
    ASSERT_NE(bubble._icon, nullptr);
    EXPECT_EQ(bubble._icon->url(), icon);
    EXPECT_EQ(frame->LocalScale(), engine::Vector3::One() * 0.1f);
    EXPECT_TRUE(bubble._btn->displayObject()->IsEnableCameraMove);
  }
  // This frame has no parent, and the icon is changed after construction: SetIcon must replace the
  // Tornado icon, not only fill an empty one.
  engine::Node* frame = Make("Hud");
  HudIncident bubble(frame, E_TriggerType::Tornado);
  bubble.SetIcon(E_TriggerType::Fire);
  EXPECT_EQ(bubble._icon->url(), "ui://7zka63zlqqq9a");
}

TEST_F(IncidentBubble, TheLifeBarStartsFullAboveItsWalker) {
  engine::Node* frame = Make("Hud", Make("Thief"));
  HudBloodBar bar(frame);
  EXPECT_EQ(frame->LocalPosition(), (engine::Vector3{0, 10, 0}));
  EXPECT_EQ(frame->LocalScale(), engine::Vector3::One() * 0.1f);
  EXPECT_FLOAT_EQ(bar.Fill(), 1.f);
  ASSERT_NE(bar._bloodBar, nullptr);
  ASSERT_NE(bar._text, nullptr);
  // The value must reach the UI image itself, not just what Fill() reports.
  bar.SetFill(0.4f);
  EXPECT_FLOAT_EQ(bar._bloodBar->fillAmount(), 0.4f);
  // Nothing is checked after Play; the call only has to run on a bar at 0.4.
  bar.Play();
}

#endif
