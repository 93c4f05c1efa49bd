#pragma once
// A popup over the offline-earnings view, for scripts: its two buttons are at hand; the game itself
// shows the earnings through OfflineMgr.
#include <memory>
#include <string>

#include "foundation/ui/PopupController.h"
#include "views/Revenue/UI_OfflineRevenue.h"

namespace fgui {
class GObject;
}

class OfflinePageController : public PopupController<Revenue::UI_OfflineRevenue> {
 public:
  std::shared_ptr<fgui::GObject> btn;        // collect once
  std::shared_ptr<fgui::GObject> btnDouble;  // collect twice after an advert

  OfflinePageController(std::string packageName, std::string componentName, CreateWay way);
  explicit OfflinePageController(std::shared_ptr<Revenue::UI_OfflineRevenue> existing);

 private:
  void TakeButtons();
};
