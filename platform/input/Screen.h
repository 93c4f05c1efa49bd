#pragma once
// The screen in pixels; points have their origin at the bottom left. Set from the settings.
namespace engine {

class Screen {
public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace engine
