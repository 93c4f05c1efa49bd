#pragma once
// The main screen's controller; only the root view that the town's buildings reach is here so far,
// the tab pages come with the main screen.
#include <memory>

#include "views/MainPage/UI_MainTabWidget.h"

class MainPageController {
public:
  // The main screen's root view; null until the main screen is bound.
  static inline std::shared_ptr<MainPage::UI_MainTabWidget> maintableWidget;
  // No tab page is open; the town's build and upgrade effects wait for it.
  static inline bool ViewClosed = true;
};
