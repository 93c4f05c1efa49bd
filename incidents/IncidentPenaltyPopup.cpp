/*
 * Open builds the full-screen view, fills in its texts and binds the close button to Close. Close
 * then starts a task that waits, disposes the view and runs the spawner's callback, in that order.
 * The closing flag makes this path run once per popup.
 */
#include "incidents/IncidentPenaltyPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

namespace {
// Both arguments are taken by value, so the waiting task keeps the view and the callback alive
// even if the popup object goes first.
engine::Task DisposeLater(std::shared_ptr<TownEvent::UI_PenaltyPopup> view, std::function<void()> then) {
  co_await engine::Delay{IncidentPenaltyPopup::kCloseDelay};
  if (view) view->Dispose();
  if (then) then();
}
}  // namespace

std::shared_ptr<IncidentPenaltyPopup> IncidentPenaltyPopup::Open(const std::string& money,
                                                                 std::optional<std::string> title,
                                                                 std::optional<std::string> icon, bool playClose,
                                                                 std::function<void()> onClosed) {
  auto popup = std::make_shared<IncidentPenaltyPopup>();
  popup->playClose_ = playClose;
  popup->onClosed_ = std::move(onClosed);
  // A null reference while building is logged and the popup is still returned. Its view is null if
  // the failure came before the assignment below, or partly filled if it came after.
  try {
    auto view = TownEvent::UI_PenaltyPopup::CreateInstance();
    auto root = fgui::GRoot::inst();
    view->view->MakeFullScreen();
    view->view->AddRelation(root, fgui::RelationType::Size);
    root->AddChild(view->view);
    popup->view = view;
    if (auto& body = view->m_Penalty) {
      if (body->m_money) body->m_money->SetText(money);
      if (title && body->m_TextTitle) body->m_TextTitle->SetText(*title);
      if (icon && body->m_icon) body->m_icon->SetUrl(*icon);
      // The view's button keeps the popup alive until the view is disposed, which clears it.
      if (body->m_closeButton && body->m_closeButton->view)
        body->m_closeButton->view->onClick.Set([popup] { popup->Close(); });
    }
  } catch (const engine::NullReferenceError& e) {
    engine::Log::Error(std::string("incident penalty popup: ") + e.what());
  }
  return popup;
}

void IncidentPenaltyPopup::Close() {
  if (closing_) return;  // a second press during the closing delay
  closing_ = true;
  engine::Log::Info("Incident popup closed");
  // The transition plays during the 0.3 s wait, before the view is disposed.
  if (playClose_ && view && view->m_t1) view->m_t1->Play();
  auto then = std::move(onClosed_);
  if (auto* e = engine::Engine::Current()) e->StartTask(DisposeLater(view, std::move(then)));
}
