/*
 * Turns text into styled runs and caches their layout. Text and markup changes go through Reparse,
 * which rebuilds runs_ and then calls Relayout; font, size and leading changes call Relayout
 * directly. Relayout drops the cached layout, and layout() measures again when next asked, which
 * happens at once if the field fits its height to the text.
 */
#include "platform/ui/GTextField.h"

#include <algorithm>

namespace fgui {

void GTextField::SetText(const std::string& t) {
  text_ = t;
  Reparse();
}

void GTextField::SetUBBEnabled(bool v) {
  ubb_ = v;
  Reparse();
}

void GTextField::SetFontSize(int s) {
  fontSize_ = s;
  Relayout();
}

void GTextField::SetFont(const std::string& f) {
  font_ = f;
  Relayout();
}

void GTextField::SetAutoSize(AutoSizeType a) {
  autoSize_ = a;
  Relayout();
}

void GTextField::SetSingleLine(bool v) {
  singleLine_ = v;
  Relayout();
}

void GTextField::SetLeading(float v) {
  leading_ = v;
  Relayout();
}

void GTextField::Reparse() {
  if (!ubb_ && !HtmlEnabled()) {
    runs_.clear();
    if (!text_.empty()) runs_.push_back(TextRun{text_, {}, {}, {}, 0, false, false, false});
  } else {
    runs_ = ParseTextMarkup(text_, ubb_, HtmlEnabled());
  }
  Relayout();
}

const TextLayout& GTextField::layout() const {
  const float width = wraps() ? this->width() : 0;
  // The cache also depends on the measurer generation and the wrap width, which can change without
  // a Relayout call.
  if (layoutValid_ && layoutGeneration_ == TextMeasurerGeneration() && layoutWidth_ == width) return layout_;
  TextLayoutOptions options;
  options.face = font_;
  options.size = fontSize_;
  options.wrapWidth = width;
  options.leading = leading_;
  layout_ = LayOutText(runs_, options, CurrentTextMeasurer());
  layoutValid_ = true;
  layoutGeneration_ = TextMeasurerGeneration();
  layoutWidth_ = width;
  return layout_;
}

void GTextField::Relayout() {
  layoutValid_ = false;
  if (autoSize_ != AutoSizeType::Height || sizing_) return;
  // An empty field keeps one line's height.
  const float line = CurrentTextMeasurer().LineHeight(font_, fontSize_);
  // SetSize calls OnSizeChanged, which would start Relayout again; the flag breaks that loop.
  sizing_ = true;
  SetSize(width(), std::max(layout().height, line));
  sizing_ = false;
}

void GTextField::OnSizeChanged() {
  if (!sizing_) Relayout();
}

}  // namespace fgui
