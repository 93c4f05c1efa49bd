/*
 * Drives a canvas card that hovers over one branch and offers to build or upgrade it. Awake finds
 * the card's parts by name, Update rewrites the label and the button state from the branch, and a
 * click handler set by BindButtonEvent passes the order to the branch. BindButtonEvent needs the
 * button that Awake finds, so it has to run after it.
 */
#include "town/RestCard.h"

#include "platform/core/Log.h"
#include "town/CanvasCardHelpers.h"
#include "town/Rest.h"

void RestCard::Awake() {
  engine::Node* n = GetNode();
  text = CanvasCards::Part<engine::CanvasText>(n, "BtnText");
  btn = CanvasCards::Part<engine::CanvasButton>(n, "Button");
  disableBtn = CanvasCards::Part<engine::CanvasButton>(n, "BackGroundForDisable");
}

void RestCard::Start() {
  engine::Ref<RestCard> self(this);
  CanvasCards::OnClick(disableBtn, [self] {
    RestCard* card = self.Get();
    if (!card) return;
    // The press hides the card only while the flag is set, and the flag is then cleared.
    if (card->GetNode()->ActiveSelf() && card->isBtnActive) card->GetNode()->SetActive(false);
    card->isBtnActive = false;
  });
}

void RestCard::Update() {
  Rest* r = rest.Get();
  if (!r) return;
  // Stands over its branch; adding to its own position would carry it off a unit a frame.
  GetNode()->SetPosition(r->GetNode()->Position() + engine::Vector3{0, 1, 0});
  const int level = r->GetLevel();
  if (level > 0 && level < r->maxRestLevel) {
    CanvasCards::SetText(text, "升级 (" + r->GetRestCost().ToString() + ")");
    CanvasCards::SetUsable(btn, r->CouldUpgrade());
  } else {
    CanvasCards::SetText(text, "建造 (" + r->GetNextRestCost().ToString() + ")");
    CanvasCards::SetUsable(btn, r->CouldBuildRest());
  }
}

void RestCard::BindButtonEvent() {
  engine::CanvasButton* b = btn.Get();
  if (b) {
    // Cleared first, so binding the card again does not stack handlers and run one click twice.
    b->onClick.Clear();
    engine::Ref<RestCard> self(this);
    b->onClick.Subscribe([self] {
      RestCard* card = self.Get();
      Rest* r = card ? card->rest.Get() : nullptr;
      if (!r) return;
      if (!r->IsUnlock()) {
        r->BuildRest();
        card->GetNode()->SetActive(false);
      } else if (r->LevelUp(false)) {
        CanvasCards::SetText(card->text, "升级 (" + r->GetRestCost().ToString() + ")");
        engine::Log::Info("成功");
      }
    });
  }
  GetNode()->SetActive(true);
}
