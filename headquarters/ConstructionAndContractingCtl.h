#pragma once
// An older holder of the build and upgrade confirmation: Init shows the popup full screen; its close
// button disposes it 0.3 s later and destroys this component's object. No code places it.
#include <memory>

#include "platform/core/Component.h"
#include "views/Popup/UI_ConstructionAndContractingPopup.h"

class ConstructionAndContractingCtl : public engine::Component {
public:
  static constexpr float kCloseDelay = 0.3f;

  std::shared_ptr<Popup::UI_ConstructionAndContractingPopup> view;

  // Throws engine::NullReferenceError when the popup's package is not loaded.
  void Init();
  void Close();

protected:
  void OnDestroy() override;
};
