#pragma once
// The mini-game page's control bar on the main screen's object: the running count, the help, bomb and
// finish buttons. The main screen adds it the first time the mini-game page opens and hands it the
// bar's view; what the buttons do comes with the mini-game.
#include <memory>

#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"

class SyntheticInterface : public engine::Component, public ViewBindable<SyntheticTakeout::UI_SyntheticInterface> {
public:
  std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> frame;

  void Bind(std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> view) override { frame = std::move(view); }
  std::shared_ptr<SyntheticTakeout::UI_SyntheticInterface> RealView() const override { return frame; }
};
