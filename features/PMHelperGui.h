#pragma once
// What the developer panel needs of an immediate-mode GUI: a window back end implements it (with
// Dear ImGui), tests implement it to read and press the panel. Rectangles are in screen pixels from
// the top left.
#include <string>

#include "platform/core/Math.h"

class PMHelperGui {
public:
  virtual ~PMHelperGui() = default;
  // A one-line text field that edits text in place.
  virtual void TextField(const engine::Rect& rect, std::string& text) = 0;
  // A button; true in the pass in which it was pressed.
  virtual bool Button(const engine::Rect& rect, const std::string& caption) = 0;
};
