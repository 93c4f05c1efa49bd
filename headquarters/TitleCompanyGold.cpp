/*
 * Formats the gold only when it differs from the amount last shown. A missing label or company
 * returns before last_ changes, so a later step still writes the amount.
 */
#include "headquarters/TitleCompanyGold.h"

#include "data/Calculator.h"
#include "headquarters/Company.h"

void TitleCompanyGold::LoopImpl() {
  engine::CanvasText* text = TextCompanyGoldSum.Get();
  const Company* hq = Company::Instance();
  if (!text || !hq) return;
  const Money& gold = hq->Gold();
  if (gold == last_) return;
  last_ = gold;
  text->text = Calculator::GoldToString(gold);
}
