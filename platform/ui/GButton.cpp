/*
 * Keeps a button's selected state and applies a click to it. FireClick hands the button to the
 * stage; OnClickPassing moves the linked controller to its page first, then changes the state by
 * mode. SetSelected raises no event itself, so click handling calls onChanged after it.
 */
#include "platform/ui/GButton.h"

#include "platform/ui/Controller.h"
#include "platform/ui/Stage.h"

namespace fgui {

void GButton::SetSelected(bool v) {
  if (mode_ == ButtonMode::Common) return;
  if (selected_ == v) return;
  selected_ = v;
  // The button's own look controller follows the state when it has the pages for it.
  if (auto c = GetController("button")) {
    if (v && c->HasPage("down")) c->SetSelectedPage("down");
    else if (!v && c->selectedPage() == "down" && c->HasPage("up")) c->SetSelectedPage("up");
  }
}

void GButton::SetMode(ButtonMode m) {
  // Deselects while the old mode still holds, because SetSelected does nothing once mode_ is
  // Common.
  if (m == ButtonMode::Common) SetSelected(false);
  mode_ = m;
}

void GButton::FireClick(bool downEffect) {
  (void)downEffect;  // the pressed look is not modelled headless
  Stage::inst().DispatchClick(shared_from_this());
}

void GButton::SetRelatedController(const std::shared_ptr<Controller>& controller, int pageIndex) {
  relatedController_ = controller;
  relatedPage_ = pageIndex;
}

void GButton::OnClickPassing(EventContext&) {
  // The controller is held weakly and may be gone; a page of -1 means no link.
  if (auto c = relatedController_.lock(); c && relatedPage_ >= 0 && relatedPage_ < c->pageCount())
    c->SetSelectedIndex(relatedPage_);
  if (!changeStateOnClick) return;
  if (mode_ == ButtonMode::Check) {
    SetSelected(!selected_);
    onChanged.Call();
  } else if (mode_ == ButtonMode::Radio && !selected_) {
    SetSelected(true);
    onChanged.Call();
  }
}

void GButton::Dispose() {
  if (IsDisposed()) return;
  onChanged.Clear();
  TitledComponent::Dispose();
}

}  // namespace fgui
