/*
 * Refreshes a card's count, price and button state from CityManger on each update, and hands a
 * button click on to it. Awake looks up the manager and the button that the other two methods use.
 */
#include "town/SignMerchantCard.h"

#include "data/Calculator.h"
#include "town/CanvasCardHelpers.h"
#include "town/CityManger.h"
#include "town/TownWallet.h"

void SignMerchantCard::Awake() {
  citymgr = CityManger::Instance();
  btn = CanvasCards::Part<engine::CanvasButton>(GetNode(), "Button");
}

void SignMerchantCard::Start() {
  // The handler keeps a reference it can test, not a bare this, so a click can find the card gone
  // and do nothing.
  engine::Ref<SignMerchantCard> self(this);
  CanvasCards::OnClick(btn, [self] {
    if (SignMerchantCard* card = self.Get())
      if (CityManger* city = card->citymgr.Get()) city->SignMerchant();
  });
}

void SignMerchantCard::Update() {
  CityManger* city = citymgr.Get();
  if (!city) return;
  if (TextMerchantNum) {
    int signedCount = 0, all = 0;
    city->UnlockMerchantNum(signedCount, all);
    CanvasCards::SetText(TextMerchantNum, CanvasCards::Count(signedCount, all));
  }
  if (SignMerchantMoney) {
    const Money price = city->NextSignMoney();
    // A price of -1 marks that there is no next signing to buy.
    if (price == Money(-1)) {
      CanvasCards::SetUsable(btn, false);
      CanvasCards::SetText(SignMerchantMoney, "Max");
    } else {
      CanvasCards::SetText(SignMerchantMoney, Calculator::GoldToString(price));
      CanvasCards::SetUsable(btn, TownWallet::Gold() > price);
    }
  }
}
