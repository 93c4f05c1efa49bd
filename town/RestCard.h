#pragma once
// Older canvas card over one branch: build it, or upgrade it once built.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Rest;

class RestCard : public engine::Component {
public:
  engine::Ref<Rest> rest;
  engine::Ref<engine::CanvasText> text;
  engine::Ref<engine::CanvasButton> btn;
  engine::Ref<engine::CanvasButton> disableBtn;
  bool isBtnActive = false;

  // The card button builds or upgrades the branch; shows the card.
  void BindButtonEvent();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override { isBtnActive = false; }
};
