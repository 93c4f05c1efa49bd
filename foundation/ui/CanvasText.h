#pragma once
// A text of the older canvas UI: what it shows, read and written by the few canvas popups left.
#include <string>

#include "platform/core/Component.h"

class CanvasText : public engine::Component {
 public:
  std::string text;
};
