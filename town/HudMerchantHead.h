#pragma once
// The order bubble over a signed restaurant: quality and food of the order cooking, its progress
// and the count of finished orders.
#include <memory>

#include "data/SaveData.h"
#include "foundation/ui/Hud.h"
#include "views/SceneUI/UI_RestaurantUI.h"

class Merchant;

class HudMerchantHead : public Hud<SceneUI::UI_RestaurantUI> {
public:
  std::shared_ptr<fgui::GLoader> grade;
  std::shared_ptr<fgui::GTextField> count;
  std::shared_ptr<fgui::GTextField> foodName;
  std::shared_ptr<fgui::GImage> bar;
  std::shared_ptr<fgui::Transition> tians;  // not played

  HudMerchantHead(engine::Node* object, Merchant* merchant);

  // "finished/all".
  void SetCount(int x, int y);
  // The quality icon (none for a quality restaurants do not make) and the food name.
  void SetOrderQuality(const OrderData& order);
  void FillAmount(float percent);
};
