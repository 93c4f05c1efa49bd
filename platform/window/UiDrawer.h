#pragma once
// The UI toolkit's live tree drawn over the scene: every shown root in drawing order, each visible
// object with its placement, scale, rotation and alpha, lists clipped to their rectangle. Graphs
// and images (the packages ship no textures) are flat shapes in their colour; texts go through
// the text cache.
#include <memory>

#include "platform/window/DrawList.h"

struct SDL_Renderer;

namespace fgui {
class GObject;
}

namespace engine {

class TextCache;

// Maps an object's local point to logical pixels: p' = (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float X(float x, float y) const { return a * x + c * y + tx; }
  float Y(float x, float y) const { return b * x + d * y + ty; }
  Affine Then(const Affine& local) const;  // this after local
};

// Sends the triangles to the renderer in one call and empties the list.
void SubmitTriangles(SDL_Renderer* renderer, DrawList& list);

class UiDrawer {
public:
  UiDrawer(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}

  // Draws every root the stage shows; logical size of the canvas in pixels.
  void Draw(float logicalWidth, float logicalHeight);

private:
  void DrawObject(const fgui::GObject& obj, const Affine& parent, float alpha);
  void DrawText(const fgui::GObject& obj, const Affine& m, float alpha);
  void Fill(const Affine& m, float w, float h, const std::string& color, float alpha, bool ellipse);

  SDL_Renderer* renderer_;
  TextCache& text_;
  DrawList list_;
  float logicalWidth_ = 0, logicalHeight_ = 0;
};

}  // namespace engine
