#pragma once
// A component with a title (its child "title") and an icon (its child "icon").
#include <string>

#include "platform/ui/GComponent.h"

namespace fgui {

// Title and icon of label-like components; kept here when the component has no such child.
class TitledComponent : public GComponent {
 public:
  std::string title() const;
  void SetTitle(const std::string& t);
  std::string text() const { return title(); }
  void SetText(const std::string& t) { SetTitle(t); }
  std::string icon() const;
  void SetIcon(const std::string& url);
  std::string titleColor() const;
  void SetTitleColor(const std::string& c);

 private:
  std::string title_, icon_, titleColor_;
};

class GLabel : public TitledComponent {};

}  // namespace fgui
