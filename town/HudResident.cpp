/*
 * Shows a delivery's rating by swapping pictures in a ready-made view. The constructor finds the
 * picture slots and fills the lists of addresses; ShowStart then draws from those lists at random.
 */
#include "town/HudResident.h"

#include "platform/device/Random.h"

namespace {
// Pictures of the package "SceneUI" by item id.
std::string Url(const char* item) { return std::string("ui://vw08vbbg") + item; }

// The list must not be empty, or the index has no element to point at; the constructor fills all
// the lists used here.
const std::string& Draw(const std::vector<std::string>& urls) {
  return urls[engine::Random::Global().Range(0, static_cast<int>(urls.size()))];
}
}  // namespace

HudResident::HudResident(engine::Node* panel) : Hud(panel, "SceneUI", "BtnEvaluateBubbleAnimation") {
  if (view && view->view) view->view->displayObject()->IsEnableCameraMove = true;
  if (view && view->m_n0 && view->m_n0->m_Evaluation) {
    const auto& e = view->m_n0->m_Evaluation;
    Food = e->m_Take_outFood;
    Expression = e->m_HeadPortrait;
    stars = {e->m_Star_1, e->m_Star_2, e->m_Star_3, e->m_Star_4, e->m_Star_5};
  }
  foodIcon = {Url("wajra"), Url("wajr9"), Url("wajrb")};
  goodExpression = {Url("wajre"), Url("wajrh"), Url("wajrj"), Url("wajrl"), Url("wajr0"), Url("wajr2"), Url("wajr4")};
  boodExpression = {Url("wajrf"), Url("wajri"), Url("wajrk"), Url("wajrm"), Url("wajr1"), Url("wajr3"), Url("wajr5")};
  goodstarUrl = Url("wajrq");
  badstarUrl = Url("wajrr");
}

void HudResident::ShowStart(int goodCount) {
  if (goodCount > kStars) return;
  if (goodCount == kStars) {
    if (Expression) Expression->SetUrl(Draw(goodExpression));
    return;
  }
  if (Expression) Expression->SetUrl(Draw(boodExpression));
  if (Food) Food->SetUrl(Draw(foodIcon));
  // With goodCount 3, stars 0 to 2 get the good picture and stars 3 and 4 the bad one.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->SetUrl(i < goodCount ? goodstarUrl : badstarUrl);
}
