#pragma once
// The lucky wheel: six coin prizes at the management level of its opening. Each spin costs an
// advert, turns the disc 4 to 6 s to a drawn prize and offers it in a reward view; closing the wheel
// mid-spin ends the spin, so a closed wheel never offers or pays a prize.
#include <memory>
#include <optional>

#include "data/Money.h"
#include "data/TableRows.h"
#include "foundation/ui/PopupController.h"
#include "platform/tween/Tween.h"
#include "views/Turntable/UI_LuckyTurntable.h"

namespace engine {
class Random;
}
namespace Turntable {
class UI_Get_AReward;
class UI_Turntable;
}  // namespace Turntable

class TurnTable : public PopupController<Turntable::UI_LuckyTurntable>, public std::enable_shared_from_this<TurnTable> {
 public:
  static constexpr float kCloseDelay = 0.25f;
  static constexpr int kSlots = 6;

  // One spin's draw: prize slot 0..5, full turns 3..5, jitter -29..29 degrees, 4..6 s.
  struct Spin {
    int slot = 0;
    int turns = 3;
    int jitter = 0;
    float duration = 4;
    // How far the disc turns (it turns back by this much from 0).
    float Rotation() const { return static_cast<float>(slot * 60 + turns * 360 + jitter); }
  };
  static Spin DrawSpin(engine::Random& random);

  std::shared_ptr<Turntable::UI_Turntable> table;
  std::shared_ptr<fgui::GObject> btn;
  std::shared_ptr<Turntable::UI_Get_AReward> getreward;
  bool getRewardIsOpen = false;
  float duration = 0;
  float rotationTarget = 0;
  Money rewardMoney;
  std::optional<WheelMoneyRow> row;

  // Builds and shows the wheel with its buttons wired.
  static std::shared_ptr<TurnTable> Open();

  // The spin button.
  void SpinHandle();
  // The closing look now, the close 0.25 s later; a spin still turning ends here.
  void Dispose() override;
  bool Spinning() const { return spin_ && spin_->IsActive(); }

  TurnTable();

 private:
  void StartSpin();
  void OpenReward();
  // Either button of the reward view; the take button pays first.
  void CloseReward(bool pay);
  void ArmSpinButton();
  static engine::Task CloseLater(std::shared_ptr<TurnTable> wheel);

  engine::TweenPtr spin_;
  bool closing_ = false;
};
