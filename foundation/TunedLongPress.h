#pragma once
// Long-press gestures on the management pages' buttons, timed by the UI tuning asset.
#include <memory>

namespace fgui {
class GObject;
class LongPressGesture;
}  // namespace fgui

class TunedLongPress {
public:
  // A long-press gesture on `host` with the tuned hold time and repeat interval; null without a host.
  // Without the tuning asset it keeps the toolkit's own timing and warns once per load of the asset.
  static std::shared_ptr<fgui::LongPressGesture> Create(const std::shared_ptr<fgui::GObject>& host);
};
