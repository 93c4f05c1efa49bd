/*
 * Finds the upgrade button among the child nodes and ties its click to Upgrade. Awake must find it
 * before Start subscribes, and OnDestroy removes the subscription by the id that Start stored.
 */
#include "headquarters/UpgradeRoomUI.h"

#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void UpgradeRoomUI::Awake() {
  // The first button with the name wins; without a match the reference stays empty and the later
  // steps skip it.
  for (engine::CanvasButton* button : GetNode()->GetComponentsInChildren<engine::CanvasButton>(true))
    if (button->GetNode()->Name() == kButtonName) {
      btnUpgrade = button;
      break;
    }
  company = Company::Instance();
}

void UpgradeRoomUI::Start() {
  // The handler captures a checked reference instead of the raw pointer, so a click arriving after
  // the component is gone does nothing.
  engine::Ref<UpgradeRoomUI> self(this);
  if (engine::CanvasButton* button = btnUpgrade.Get())
    clickId_ = button->onClick.Subscribe([self] {
      if (UpgradeRoomUI* ui = self.Get()) ui->Upgrade();
    });
}

void UpgradeRoomUI::OnDestroy() {
  if (engine::CanvasButton* button = btnUpgrade.Get()) button->onClick.Unsubscribe(clickId_);
}

void UpgradeRoomUI::Upgrade() { engine::Log::Info("Older headquarters upgrade button: it has no action"); }
