#pragma once
// An older canvas label of the company's gold: rewritten every 0.2 s when the gold changed. No code
// places it; it works wherever it is placed.
#include "data/Money.h"
#include "foundation/ui/TitleBase.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Object.h"

class TitleCompanyGold : public TitleBase {
public:
  engine::Ref<engine::CanvasText> TextCompanyGoldSum;

protected:
  void LoopImpl() override;

private:
  Money last_ = Money(-1);  // so that the first step writes
};
