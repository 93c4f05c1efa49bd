#include "headquarters/RoomConfirmPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/Task.h"

RoomConfirmPopup::RoomConfirmPopup()
    : PopupController<Popup::UI_ConstructionAndContractingPopup>("Popup", "ConstructionAndContractingPopup",
                                                                 CreateWay::UiRoot) {}

std::shared_ptr<RoomConfirmPopup> RoomConfirmPopup::Open() {
  auto popup = std::make_shared<RoomConfirmPopup>();
  // The buttons hold the popup until its view is disposed, which clears them.
  if (const auto& body = popup->Body(); body && body->m_closeButton)
    body->m_closeButton->onClick.Set([popup] { popup->Close(); });
  return popup;
}

void RoomConfirmPopup::SetConfirm(std::function<bool()> action) {
  const auto& body = Body();
  if (!body || !body->m_BtnConstructionAndContracting || !body->m_BtnConstructionAndContracting->view) return;
  auto self = shared_from_this();
  body->m_BtnConstructionAndContracting->view->onClick.Set([self, action = std::move(action)] {
    if (self->Closing()) return;  // a second tap during the closing delay
    if (action && action()) self->Close();
  });
}

bool RoomConfirmPopup::Closing() const { return view && PopupGuard::IsClosing(view->view); }

void RoomConfirmPopup::Close() {
  if (!view || !PopupGuard::Enter(view->view)) return;
  if (view->m_c1) view->m_c1->SetSelectedIndex(1);
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    Dispose();
    return;
  }
  // The wait touches nothing but the popup itself, which it keeps alive.
  e->StartTask(DisposeLater(shared_from_this()), std::weak_ptr<const void>(view->view));
}

engine::Task RoomConfirmPopup::DisposeLater(std::shared_ptr<RoomConfirmPopup> popup) {
  co_await engine::Delay{kCloseDelay};
  popup->Dispose();
}
