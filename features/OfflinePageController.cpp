/*
 * Gives scripts the two button objects of an offline-earnings view, either one built from a
 * package or one that exists already.
 */
#include "features/OfflinePageController.h"

#include "platform/ui/UI.h"

OfflinePageController::OfflinePageController(std::string packageName, std::string componentName, CreateWay way)
    : PopupController<Revenue::UI_OfflineRevenue>(std::move(packageName), std::move(componentName), way) {
  View();
  TakeButtons();
}

OfflinePageController::OfflinePageController(std::shared_ptr<Revenue::UI_OfflineRevenue> existing)
    : PopupController<Revenue::UI_OfflineRevenue>(std::move(existing)) {
  TakeButtons();
}

// Reads view, so the building constructor calls View() first. A missing button leaves its member
// null.
void OfflinePageController::TakeButtons() {
  if (!view) return;
  if (view->m_BtnReceive) btn = view->m_BtnReceive->view;
  if (view->m_BtnDouble) btnDouble = view->m_BtnDouble->view;
}
