#pragma once
// A canvas text element: the string it shows.
#include <string>

#include "platform/core/Component.h"

namespace engine::canvas {

class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine::canvas
