#pragma once
// The bubble over a headquarters room: a build icon over an unbuilt room, the upgrade icon over a
// built one; a tap opens the room's build or upgrade confirmation. Hidden for good once the room is at
// its last level.
#include <memory>

#include "foundation/ui/Hud.h"
#include "headquarters/RoomConfirmPopup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "views/Popup/UI_BuildBubbles.h"

class RoomBase;

class HudRoomTouchPop : public Hud<Popup::UI_BuildBubbles> {
public:
  static constexpr const char* kUpgradeIcon = "ui://n16w4m5p9ti14h";
  static constexpr float kVisibilityDelay = 0.2f;

  std::shared_ptr<Popup::UI_BtnBuildBubbles> btnBuild;
  std::shared_ptr<fgui::GLoader> popImg;
  engine::Ref<RoomBase> room;
  // The confirmation opened last, if any.
  std::shared_ptr<RoomConfirmPopup> popup;

  // go: the room's bubble holder. Throws engine::NullReferenceError when the bubble's package is missing.
  HudRoomTouchPop(engine::Node* go, RoomBase* room);
  ~HudRoomTouchPop() override;

  // The upgrade and build confirmations; nothing while the mini-game runs.
  void UpgradeHandler();
  void BuildHandler();
  // Disposes the bubble and leaves the room's events.
  void Dispose() override;

private:
  void ShowBuilt();
  std::shared_ptr<RoomConfirmPopup> OpenPopup(const char* title);
  void CheckVisibility();
  engine::SubscriptionId enableId_ = 0, upgradeId_ = 0;
  bool disposed_ = false;
};
