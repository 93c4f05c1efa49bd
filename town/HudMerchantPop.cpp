#include "town/HudMerchantPop.h"

#include "merge_game/MergeGameMain3D.h"
#include "town/Merchant.h"

HudMerchantPop::HudMerchantPop(engine::Node* object, Merchant* merchant)
    : Hud<Popup::UI_SigningBubble>(object, "Popup", "SigningBubble") {
  btnSign = view->m_BtnSigningBubble;
  // A press on the bubble still reaches the town input's swipe check.
  view->view->displayObject()->IsEnableCameraMove = true;
  if (MergeGameMain3D::isGame) return;
  engine::Ref<Merchant> target(merchant);
  OnClick().Add([target] {
    if (Merchant* m = target.Get()) m->SignPopup();
  });
}
