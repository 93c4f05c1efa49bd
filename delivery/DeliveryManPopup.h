#pragma once
// The older canvas-UI dismissal question; no code makes it. Its two handlers are meant for the
// popup's OK and cancel buttons.
#include <memory>

#include "data/SaveData.h"
#include "foundation/ui/CanvasText.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DeliveryManPopup : public engine::Component {
 public:
  std::shared_ptr<DeliverymanData> ManData;
  engine::Ref<SimpleUI_Kv::CanvasGroup> selfCanvasGroup;
  engine::Ref<CanvasText> m_manNameText;

  // Fires the rider of ManData and removes the popup.
  void BtnOkHandler();
  // Removes the popup.
  void BtnCancelHandler();

 protected:
  void Start() override;

 private:
  // The object goes at the end of the frame: a second press before then does nothing.
  bool done_ = false;
};
