#pragma once
// The signing bubble over an unsigned restaurant; a tap opens the restaurant's signing popup.
#include <memory>

#include "foundation/ui/Hud.h"
#include "views/Popup/UI_SigningBubble.h"

class Merchant;

class HudMerchantPop : public Hud<Popup::UI_SigningBubble> {
public:
  std::shared_ptr<Popup::UI_BtnSigningBubble> btnSign;

  // Built while the mini-game runs, the bubble gets no tap action.
  HudMerchantPop(engine::Node* object, Merchant* merchant);
};
