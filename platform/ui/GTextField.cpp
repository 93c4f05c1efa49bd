#include "platform/ui/GTextField.h"

namespace fgui {

void GTextField::SetText(const std::string& t) {
  // Pages set the same text every refresh; the runs already are its parse (a flag change parses anew).
  if (t == text_) return;
  text_ = t;
  Reparse();
}

void GTextField::SetUBBEnabled(bool v) {
  ubb_ = v;
  Reparse();
}

void GTextField::Reparse() {
  if (!ubb_ && !HtmlEnabled()) {
    runs_.clear();
    if (!text_.empty()) runs_.push_back(TextRun{text_, {}, {}, {}, 0, false, false, false});
    return;
  }
  runs_ = ParseTextMarkup(text_, ubb_, HtmlEnabled());
}

}  // namespace fgui
