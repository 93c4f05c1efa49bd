#pragma once
// Rich text: UBB markup and inline <img src='ui://...'/> pictures, always parsed.
#include "platform/ui/GTextField.h"

namespace fgui {

class GRichTextField : public GTextField {
 public:
  GRichTextField() { SetUBBEnabled(true); }

 protected:
  bool HtmlEnabled() const override { return true; }
};

}  // namespace fgui
