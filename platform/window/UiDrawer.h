#pragma once
// The UI toolkit's live tree drawn over the scene: every shown root in drawing order, each visible
// object with its placement, scale, rotation and alpha, lists clipped to their rectangle. Images
// show their item's picture file when the package has one beside it, else a flat shape in their
// tint; graphs are flat shapes in their colour; texts go through the text cache with their face,
// size, colour, alignment and markup.
#include <map>
#include <memory>
#include <string>

#include "platform/window/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fgui {
class GObject;
class PackageItem;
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

// Sends the triangles to the renderer and empties the list: opaque runs without blending, upright
// rectangles as fills; those off the canvas, without area or fully transparent are dropped.
void SubmitTriangles(SDL_Renderer* renderer, DrawList& list);

class UiDrawer {
public:
  UiDrawer(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Draws every root the stage shows; logical size of the canvas in pixels.
  void Draw(float logicalWidth, float logicalHeight);

private:
  void DrawObject(const fgui::GObject& obj, const Affine& parent, float alpha);
  void DrawText(const fgui::GObject& obj, const Affine& m, float alpha);
  void Fill(const Affine& m, float w, float h, const std::string& color, float alpha, bool ellipse);
  // The item's picture as a texture, read once; null when the package has no file for it.
  SDL_Texture* Picture(const fgui::PackageItem& item);
  void DrawPicture(SDL_Texture* texture, const Affine& m, float w, float h, const std::string& color, float alpha);

  SDL_Renderer* renderer_;
  TextCache& text_;
  DrawList list_;
  std::map<std::string, SDL_Texture*> pictures_;  // by item URL
  float logicalWidth_ = 0, logicalHeight_ = 0;
};

}  // namespace engine
