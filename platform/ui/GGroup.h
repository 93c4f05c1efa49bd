#pragma once
// A named set of sibling objects; hiding the group hides its members. It is never hit itself.
#include "platform/ui/GObject.h"

namespace fgui {

class GGroup : public GObject {
 public:
  std::shared_ptr<GObject> HitTest(Vec2) override { return nullptr; }

 protected:
  bool HitsOwnArea() const override { return false; }
};

}  // namespace fgui
