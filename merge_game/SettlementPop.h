#pragma once
// The settlement of a merge game: counts the points up, pays them as gold (twice after an advert)
// and takes the player back to the town. It pays once, whichever button is pressed first and however
// often.
#include <memory>

#include "data/Money.h"
#include "foundation/ui/PopupController.h"
#include "platform/core/Task.h"
#include "views/SyntheticTakeout/UI_settlement.h"

class SettlementPop : public PopupController<SyntheticTakeout::UI_settlement> {
public:
  static constexpr float kCountStep = 0.25f;
  static constexpr float kPassage = 1.0f;
  static constexpr const char* kIncomeIcon = "<img src = 'ui://tqsc8htvveax11'>";

  Money pr;
  int winCount = 0;
  Money once;
  // Set to cancel the count-up.
  std::shared_ptr<bool> ctx;

  SettlementPop(std::shared_ptr<SyntheticTakeout::UI_settlement> view, Money once, int winCount);

  // Pays and leaves the mini-game; after the first call nothing more happens.
  void clickHandler(const Money& pay);
  // The count-up on the view; ends early once the token is set.
  static engine::Task RunEffect(std::shared_ptr<SyntheticTakeout::UI_settlement> view, int winCount,
                                std::shared_ptr<bool> token);

  bool Paid() const { return *paid_; }

private:
  static void Pay(const std::shared_ptr<bool>& paid, const std::shared_ptr<bool>& token,
                  const std::weak_ptr<SyntheticTakeout::UI_settlement>& view, const Money& pay);
  std::shared_ptr<bool> paid_ = std::make_shared<bool>(false);
};
