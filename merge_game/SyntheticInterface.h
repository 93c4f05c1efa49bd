#pragma once
// The mini-game page's control bar on the main screen's object: the running count, the help, bomb and
// finish buttons. The main screen adds it the first time the mini-game page opens and hands it the
// bar's view; it then serves every game of the level.
#include <memory>

#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"

namespace fgui {
class GTextField;
}

class SyntheticInterface : public engine::Component, public ViewBindable<SyntheticTakeout::UI_SyntheticInterface> {
public:
  static constexpr float kAdvertDelay = 0.3f;

  std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> _frame;
  std::shared_ptr<fgui::GTextField> _count;
  std::shared_ptr<UiView> _btnHelp, _btnAreaBomb, _btnColorBomb, _btnFinish;

  void Bind(std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> view) override { _frame = std::move(view); }
  std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> RealView() const override { return _frame; }

  // What the buttons do.
  void BuyBomb(int kind);
  void Finish();
  void Help();

protected:
  void Start() override;
  void Update() override;

private:
  engine::Task BombAdvert(int kind);
};
