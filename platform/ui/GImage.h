#pragma once
// A picture of a package image item.
#include <string>

#include "platform/ui/GObject.h"

namespace fgui {

class GImage : public GObject {
 public:
  const std::string& color() const { return color_; }
  void SetColor(const std::string& c) { color_ = c; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v; }

 private:
  std::string color_ = "#FFFFFF";
  float fillAmount_ = 1;
};

}  // namespace fgui
