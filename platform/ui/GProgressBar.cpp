/*
 * Stores the range and value, with each setter ending in Apply, which updates the child objects
 * from percent.
 */
#include "platform/ui/GProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GTextField.h"

namespace fgui {

void GProgressBar::SetMin(float v) {
  min_ = v;
  Apply();
}

void GProgressBar::SetMax(float v) {
  max_ = v;
  Apply();
}

void GProgressBar::SetValue(float v) {
  value_ = v;
  Apply();
}

float GProgressBar::percent() const {
  // An empty or reversed range gives 0 and avoids a division by zero.
  if (max_ <= min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void GProgressBar::Apply() {
  if (auto bar = GetChild("bar")) {
    // The width first seen becomes the full width, with -1 meaning not read yet: 200 at 25 percent
    // gives 50.
    if (barMaxWidth_ < 0) barMaxWidth_ = bar->width();
    bar->SetWidth(barMaxWidth_ * percent());
  }
  if (auto title = std::dynamic_pointer_cast<GTextField>(GetChild("title")))
    title->SetText(std::to_string(static_cast<int>(std::round(percent() * 100))) + "%");
}

}  // namespace fgui
