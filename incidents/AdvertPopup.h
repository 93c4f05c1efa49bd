#pragma once
// The advert popup of the tornado and the road damage: "TownEvent"/"AdvertisementPopup" on top of
// the UI root. Its advert button (the loaded "ui://7zka63zlqqq9f") and its close button both play the
// closing transition and dispose the popup 0.3 s later; only the first press of either counts.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/PopupController.h"
#include "platform/core/Task.h"
#include "views/TownEvent/UI_AdvertisementPopup.h"

class AdvertPopup : public PopupController<TownEvent::UI_AdvertisementPopup>,
                    public std::enable_shared_from_this<AdvertPopup> {
public:
  static constexpr float kCloseDelay = 0.3f;
  static constexpr const char* kAdvertButton = "ui://7zka63zlqqq9f";

  struct Texts {
    std::string text, title, icon;
  };

  // `texts` unset keeps the package's own. `onClose` runs after the close button's dispose,
  // `onAdvert` after the advert button's; neither may hold the popup.
  static std::shared_ptr<AdvertPopup> Open(const std::optional<Texts>& texts, std::function<void()> onClose,
                                           std::function<void()> onAdvert);

  AdvertPopup();

  // The component loaded into m_Button, pressed to watch the advert; null when it did not load.
  std::shared_ptr<fgui::GComponent> AdvertButton() const;
  std::shared_ptr<fgui::GComponent> CloseButton() const;
  bool Closing() const;
  // The closing look now, the dispose after the delay, then `after`; a press while closing does nothing.
  void CloseThen(std::function<void()> after);

private:
  static engine::Task DisposeLater(std::shared_ptr<AdvertPopup> popup, std::function<void()> after);
};
