#pragma once
// The build or upgrade confirmation a room bubble opens: "Popup"/"ConstructionAndContractingPopup" on
// top of the UI root. Confirm and close start its closing look and dispose it 0.3 s later; a press of
// either button during that delay does nothing, and a refused confirm leaves it open.
#include <functional>
#include <memory>

#include "foundation/ui/PopupController.h"
#include "views/Popup/UI_ConstructionAndContractingPopup.h"

class RoomConfirmPopup : public PopupController<Popup::UI_ConstructionAndContractingPopup>,
                         public std::enable_shared_from_this<RoomConfirmPopup> {
public:
  static constexpr float kCloseDelay = 0.3f;

  // Throws engine::NullReferenceError when the popup's package is not loaded.
  static std::shared_ptr<RoomConfirmPopup> Open();

  // The popup's content (m_n1).
  const std::shared_ptr<Popup::UI_ConstructionAndContracting>& Body() const { return view->m_n1; }
  // The confirm button runs `action` while the popup is not closing; true closes the popup.
  void SetConfirm(std::function<bool()> action);
  // The closing look now, the dispose after the delay; later calls do nothing.
  void Close();
  bool Closing() const;

  RoomConfirmPopup();

private:
  static engine::Task DisposeLater(std::shared_ptr<RoomConfirmPopup> popup);
};
