/*
 * Shows the popup over the whole screen and closes it in two steps. Init builds the view and wires
 * its close button through a guard; Close changes the view's page at once, and CloseLater disposes
 * the view and destroys the node after the delay.
 */
#include "headquarters/ConstructionAndContractingCtl.h"

#include "foundation/ui/PopupGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

namespace {
// Owned by the component: it ends with it, and the component's end disposes the view anyway.
engine::Task CloseLater(engine::Ref<ConstructionAndContractingCtl> ctl) {
  co_await engine::Delay{ConstructionAndContractingCtl::kCloseDelay};
  // The component is looked up again, because it may have gone during the wait.
  if (ConstructionAndContractingCtl* c = ctl.Get()) {
    if (c->view) c->view->Dispose();
    engine::Destroy(c->GetNode());
  }
}
}  // namespace

void ConstructionAndContractingCtl::Init() {
  view = Popup::UI_ConstructionAndContractingPopup::CreateInstance();
  auto root = fgui::GRoot::inst();
  view->view->MakeFullScreen();
  // Ties the popup's size to the root's, so it still fills the screen after a resize.
  view->view->AddRelation(root, fgui::RelationType::Size);
  root->AddChild(view->view);
  engine::Ref<ConstructionAndContractingCtl> self(this);
  if (view->m_n1 && view->m_n1->m_closeButton)
    view->m_n1->m_closeButton->onClick.Set(PopupGuard::Once(view->view, [self] {
      if (ConstructionAndContractingCtl* c = self.Get()) c->Close();
    }));
}

void ConstructionAndContractingCtl::Close() {
  if (view && view->m_c1) view->m_c1->SetSelectedIndex(1);
  if (engine::Engine* e = engine::Engine::Current()) e->StartTask(CloseLater(this), this);
}

void ConstructionAndContractingCtl::OnDestroy() {
  if (view) view->Dispose();
}
