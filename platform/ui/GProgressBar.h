#pragma once
// A progress bar (min, max, value). Its child "bar" widens with the value and its child
// "title" shows the percentage.
#include "platform/ui/GComponent.h"

namespace fgui {

class GProgressBar : public GComponent {
 public:
  float min() const { return min_; }
  void SetMin(float v);
  float max() const { return max_; }
  void SetMax(float v);
  float value() const { return value_; }
  virtual void SetValue(float v);
  // value mapped into 0..1 between min and max.
  float percent() const;

 protected:
  void Apply();
  float min_ = 0, max_ = 100, value_ = 0;
  float barMaxWidth_ = -1;
};

}  // namespace fgui
