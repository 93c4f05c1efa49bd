/*
 * Keeps a card in step with the town: each frame Update reads the built count and next price from
 * the city and refreshes both texts and the button, while a click asks the city to build.
 */
#include "town/BuildRestCard.h"

#include "data/Calculator.h"
#include "town/CanvasCardHelpers.h"
#include "town/CityManger.h"
#include "town/TownWallet.h"

void BuildRestCard::Awake() {
  citymgr = CityManger::Instance();
  btn = CanvasCards::Part<engine::CanvasButton>(GetNode(), "Button");
}

void BuildRestCard::Start() {
  // The handler holds a Ref, not a raw pointer, so a click that outlives the card does nothing.
  engine::Ref<BuildRestCard> self(this);
  CanvasCards::OnClick(btn, [self] {
    if (BuildRestCard* card = self.Get())
      if (CityManger* city = card->citymgr.Get()) city->RestBuild();
  });
}

void BuildRestCard::Update() {
  CityManger* city = citymgr.Get();
  if (!city) return;
  int built = 0, all = 0;
  city->UnlockNum(built, all);
  const bool allBuilt = built >= all;
  if (TextRestNum) {
    CanvasCards::SetText(TextRestNum, CanvasCards::Count(built, all));
    if (allBuilt) CanvasCards::SetUsable(btn, false);
  }
  if (BuildRestMoney) {
    const Money price = city->NextBuildMoney();
    // A price of -1 is handled like a full count: the card shows Max and cannot be used.
    if (price == Money(-1) || allBuilt) {
      CanvasCards::SetUsable(btn, false);
      CanvasCards::SetText(BuildRestMoney, "Max");
    } else {
      CanvasCards::SetUsable(btn, TownWallet::Gold() > price);
      CanvasCards::SetText(BuildRestMoney, Calculator::GoldToString(price));
    }
  }
}
