/*
 * Stores which shape to draw and its fill colour; the draw calls set size, shape and colour
 * together, while SetShape and SetColor change one value and leave the rest.
 */
#pragma once
// A plain shape (rectangle or ellipse) with a fill colour.
#include <string>

#include "platform/ui/GObject.h"

namespace fgui {

class GGraph : public GObject {
 public:
  enum class Shape { Empty, Rect, Ellipse };
  const std::string& color() const { return color_; }
  void SetColor(const std::string& c) { color_ = c; }
  Shape shape() const { return shape_; }
  void DrawRect(float w, float h, const std::string& fillColor) {
    SetSize(w, h);
    shape_ = Shape::Rect;
    color_ = fillColor;
  }
  void DrawEllipse(float w, float h, const std::string& fillColor) {
    SetSize(w, h);
    shape_ = Shape::Ellipse;
    color_ = fillColor;
  }
  void SetShape(Shape s) { shape_ = s; }

 private:
  std::string color_ = "#FFFFFF";
  // A new graph counts as a white rectangle before any draw call.
  Shape shape_ = Shape::Rect;
};

}  // namespace fgui
