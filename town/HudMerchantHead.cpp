/*
 * Looks up the parts of the bubble's view once, in the constructor, and then lets the restaurant
 * push order data into them. Each setter skips a part the view lacks.
 */
#include "town/HudMerchantHead.h"

#include <string>

HudMerchantHead::HudMerchantHead(engine::Node* object, Merchant* /*merchant*/)
    : Hud<SceneUI::UI_RestaurantUI>(object, "SceneUI", "RestaurantUI") {
  grade = view->m_Grade;
  count = view->m_text;
  foodName = view->m_name;
  // The fill image sits one level deeper than the other parts, so its parent is tested first.
  bar = view->m_Bar ? view->m_Bar->m_bar : nullptr;
  tians = view->m_t0;
  // As with the signing bubble, a press here still reaches the town input's swipe check.
  view->view->displayObject()->IsEnableCameraMove = true;
  FillAmount(0);
}

void HudMerchantHead::SetCount(int x, int y) {
  if (count) count->SetText(std::to_string(x) + "/" + std::to_string(y));
}

void HudMerchantHead::SetOrderQuality(const OrderData& order) {
  if (grade) {
    // Set at every cooking tick: the addresses are made once, not per call.
    static const std::string kLv1 = "ui://SceneUI/Lv1", kLv2 = "ui://SceneUI/Lv2", kLv3 = "ui://SceneUI/Lv3",
                             kLv4 = "ui://SceneUI/Lv4", kNone;
    switch (order.Quality) {
      case ::Quality::Normal: grade->SetUrl(kLv1); break;
      case ::Quality::Advanced: grade->SetUrl(kLv2); break;
      case ::Quality::Rare: grade->SetUrl(kLv3); break;
      case ::Quality::Legend: grade->SetUrl(kLv4); break;
      default: grade->SetUrl(kNone); break;
    }
  }
  if (foodName) foodName->SetText(order.FoodName());
}

void HudMerchantHead::FillAmount(float percent) {
  if (bar) bar->SetFillAmount(percent);
}
