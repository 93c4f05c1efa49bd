#pragma once
// A text of the small canvas UI that scene objects carry (not the retained-mode toolkit): state
// only, drawn by a back end.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class CanvasText : public Component {
public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

private:
  std::string text_;
};

}  // namespace engine
