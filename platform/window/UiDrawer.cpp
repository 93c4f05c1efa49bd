#include "platform/window/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GMovieClip.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/PackageItem.h"
#include "platform/ui/Stage.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/StageCamera.h"
#include "platform/window/TextCache.h"

namespace engine {
namespace {

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#AARRGGBB"; anything else is white.
Rgba ParseColor(const std::string& text) {
  std::string h = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  if (h.size() != 6 && h.size() != 8) return {};
  std::uint8_t v[4] = {255, 255, 255, 255};
  for (std::size_t i = 0; i < h.size() / 2; ++i) {
    int hi = HexDigit(h[2 * i]), lo = HexDigit(h[2 * i + 1]);
    if (hi < 0 || lo < 0) return {};
    v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return h.size() == 6 ? Rgba{v[0], v[1], v[2], 255} : Rgba{v[1], v[2], v[3], v[0]};
}

// The object's own placement in its parent, read back from the toolkit's own mapping.
Affine LocalOf(const fgui::GObject& obj) {
  fgui::Vec2 o = obj.LocalToParent({0, 0}), x = obj.LocalToParent({1, 0}), y = obj.LocalToParent({0, 1});
  return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

// A world-space root on its panel's object: UI point (x, y) is the object's local (x, -y, 0), seen
// through the camera that hit-tests it.
bool WorldRoot(const fgui::GComponent& root, float logicalHeight, Affine& out) {
  auto display = const_cast<fgui::GComponent&>(root).displayObject();
  auto host = display ? display->parent() : nullptr;
  Node* node = host ? host->node() : nullptr;
  Camera* cam = fgui::StageCamera::hitTestCamera();
  if (!cam) cam = Camera::Main();
  if (!node || !node->ActiveInHierarchy() || !cam) return false;
  auto at = [&](float x, float y) { return cam->WorldToScreenPoint(node->TransformPoint(Vector3{x, -y, 0})); };
  Vector3 o = at(0, 0), px = at(1, 0), py = at(0, 1);
  if (o.z <= cam->NearClipPlane()) return false;
  out = {px.x - o.x, -(px.y - o.y), py.x - o.x, -(py.y - o.y), o.x, logicalHeight - o.y};
  return true;
}

}  // namespace

Affine Affine::Then(const Affine& l) const {
  return {a * l.a + c * l.b, b * l.a + d * l.b, a * l.c + c * l.d, b * l.c + d * l.d, a * l.tx + c * l.ty + tx,
          b * l.tx + d * l.ty + ty};
}

namespace {

bool SameColor(const DrawVertex& a, const DrawVertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Triangles (a, b, c) and (a, c, d) of one colour that make an upright rectangle: the rectangle
// filling the same output pixels as the triangles at the renderer's scale.
bool UprightRect(const DrawVertex* t, float scaleX, float scaleY, SDL_FRect& rect) {
  const DrawVertex &a = t[0], &b = t[1], &c = t[2], &d = t[5];
  if (t[3].x != a.x || t[3].y != a.y || t[4].x != c.x || t[4].y != c.y) return false;
  for (int i = 1; i < 6; ++i)
    if (!SameColor(t[i], a)) return false;
  // SDL draws the two triangles with their corners cut down to whole output pixels, each pixel from
  // the left or top corner up to (not including) the right or bottom one; its own fill of such a pair
  // rounds the size instead and leaves seams beside the next face when scaled. Corners cut at the
  // canvas's edges come out a hair apart. The rectangle is given a quarter pixel in, since SDL cuts
  // a rectangle's scaled corner and size down.
  auto same = [](float p, float q) { return std::fabs(p - q) < 0.01f; };
  const bool across = same(a.y, b.y) && same(b.x, c.x) && same(c.y, d.y) && same(d.x, a.x);
  const bool down = same(a.x, b.x) && same(b.y, c.y) && same(c.x, d.x) && same(d.y, a.y);
  if (!across && !down) return false;
  auto cut = [](float v, float scale) { return std::max(0.f, std::trunc(v * scale)); };
  const float x0 = cut(std::min(a.x, c.x), scaleX), x1 = cut(std::max(a.x, c.x), scaleX);
  const float y0 = cut(std::min(a.y, c.y), scaleY), y1 = cut(std::max(a.y, c.y), scaleY);
  rect = {(x0 + 0.25f) / scaleX, (y0 + 0.25f) / scaleY, (x1 - x0 + 0.25f) / scaleX, (y1 - y0 + 0.25f) / scaleY};
  if (x1 <= x0 || y1 <= y0) rect.w = rect.h = 0;
  return true;
}

}  // namespace

void SubmitTriangles(SDL_Renderer* renderer, DrawList& list) {
  if (list.vertices.empty()) return;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  // The canvas in the units the triangles come in.
  int logicalW = 0, logicalH = 0, outW = 0, outH = 0;
  SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  const float right = logicalW > 0 ? static_cast<float>(logicalW) : static_cast<float>(outW) / scaleX;
  const float bottom = logicalH > 0 ? static_cast<float>(logicalH) : static_cast<float>(outH) / scaleY;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  // Rectangles pay only in SDL's own rasteriser; GL fills the triangles by the same rule on both
  // sides of a shared edge, where a cut-down rectangle beside them would leave a seam.
  SDL_RendererInfo info{};
  const bool rectangles = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
  std::uint8_t drawR = 0, drawG = 0, drawB = 0, drawA = 0;
  SDL_GetRenderDrawColor(renderer, &drawR, &drawG, &drawB, &drawA);
  // Kept between calls: a frame submits many batches.
  static std::vector<SDL_Vertex> v;
  bool solid = true;
  // Queued triangles go out in runs of one kind: opaque ones without blending, so the software
  // renderer fills them in place instead of blending a copy of each one's bounding box.
  auto flush = [&] {
    if (v.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : blend);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    v.clear();
  };
  const auto& in = list.vertices;
  for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
    const DrawVertex &a = in[i], &b = in[i + 1], &c = in[i + 2];
    // Nothing to fill: wholly off the canvas, without area, or fully transparent.
    if ((a.x < 0 && b.x < 0 && c.x < 0) || (a.x > right && b.x > right && c.x > right) || (a.y < 0 && b.y < 0 && c.y < 0) ||
        (a.y > bottom && b.y > bottom && c.y > bottom))
      continue;
    if ((b.x - a.x) * (c.y - a.y) == (c.x - a.x) * (b.y - a.y)) continue;
    if (a.a == 0 && b.a == 0 && c.a == 0) continue;
    const bool opaque = a.a == 255 && b.a == 255 && c.a == 255;
    // An upright rectangle is a plain fill, far cheaper than its two triangles.
    SDL_FRect rect;
    if (rectangles && i + 5 < in.size() && UprightRect(&in[i], scaleX, scaleY, rect)) {
      flush();
      SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : blend);
      SDL_SetRenderDrawColor(renderer, a.r, a.g, a.b, a.a);
      if (rect.w > 0 && rect.h > 0) SDL_RenderFillRectF(renderer, &rect);
      i += 3;
      continue;
    }
    if (opaque != solid) flush();
    solid = opaque;
    for (const DrawVertex* s : {&a, &b, &c}) v.push_back(SDL_Vertex{{s->x, s->y}, {s->r, s->g, s->b, s->a}, {0, 0}});
  }
  flush();
  list.Clear();
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, drawR, drawG, drawB, drawA);
}

void UiDrawer::Draw(float logicalWidth, float logicalHeight) {
  logicalWidth_ = logicalWidth;
  logicalHeight_ = logicalHeight;
  text_.Trim();
  const fgui::Stage& stage = fgui::Stage::inst();
  const float scale = stage.scaleFactor();
  for (const auto& shown : stage.RootsInDrawOrder()) {
    Affine base{scale, 0, 0, scale, 0, 0};
    if (shown.worldSpace && !WorldRoot(*shown.root, logicalHeight, base)) continue;
    // A root's own placement is its place on the stage.
    DrawObject(*shown.root, base, 1.f);
  }
  SubmitTriangles(renderer_, list_);
}

void UiDrawer::Fill(const Affine& m, float w, float h, const std::string& color, float alpha, bool ellipse) {
  Rgba c = ParseColor(color);
  auto vertex = [&](float x, float y) {
    return DrawVertex{m.X(x, y), m.Y(x, y), c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * std::clamp(alpha, 0.f, 1.f))};
  };
  if (!ellipse) {
    list_.Quad(vertex(0, 0), vertex(w, 0), vertex(w, h), vertex(0, h));
    return;
  }
  const int segments = 24;
  DrawVertex center = vertex(w / 2, h / 2);
  for (int i = 0; i < segments; ++i) {
    float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
    list_.Triangle(center, vertex(w / 2 + std::cos(a0) * w / 2, h / 2 + std::sin(a0) * h / 2),
                   vertex(w / 2 + std::cos(a1) * w / 2, h / 2 + std::sin(a1) * h / 2));
  }
}

void UiDrawer::DrawObject(const fgui::GObject& obj, const Affine& parent, float alpha) {
  if (!obj.internalVisible() || obj.IsDisposed()) return;
  alpha *= obj.alpha();
  if (alpha <= 0.004f) return;
  const Affine m = parent.Then(LocalOf(obj));
  const float w = obj.width(), h = obj.height();
  auto& any = const_cast<fgui::GObject&>(obj);

  // Plain casts: each of the toolkit's as*() makes a shared pointer, counted up and down atomically.
  if (auto* graph = dynamic_cast<fgui::GGraph*>(&any)) {
    if (graph->shape() != fgui::GGraph::Shape::Empty)
      Fill(m, w, h, graph->color(), alpha, graph->shape() == fgui::GGraph::Shape::Ellipse);
    return;
  }
  if (auto* image = dynamic_cast<fgui::GImage*>(&any)) {
    if (const auto& item = image->packageItem())
      if (SDL_Texture* picture = Picture(*item)) {
        DrawPicture(picture, m, w, h, image->color(), alpha);
        return;
      }
    // No picture: a softened shape in the image's tint, so what is behind still reads; an untinted
    // image is a dark panel, since the toolkit's texts are mostly white.
    const bool untinted = image->color() == "#FFFFFF" || image->color() == "#ffffff";
    Fill(m, w, h, untinted ? "#2A3142" : image->color(), alpha * (untinted ? 0.45f : 0.55f), false);
    return;
  }
  if (dynamic_cast<fgui::GMovieClip*>(&any)) {
    Fill(m, w, h, "#FFFFFF", alpha * 0.35f, true);
    return;
  }
  if (dynamic_cast<fgui::GTextField*>(&any)) {
    DrawText(obj, m, alpha);
    return;
  }
  if (auto* loader = dynamic_cast<fgui::GLoader*>(&any)) {
    if (const auto& com = loader->component()) DrawObject(*com, m, alpha);
    else if (!loader->url().empty())
      Fill(m, w, h, loader->color() == "#FFFFFF" ? "#46506A" : loader->color(), alpha * 0.5f, false);
    return;
  }
  auto* com = dynamic_cast<fgui::GComponent*>(&any);
  if (!com) return;
  // Lists show only what lies inside their rectangle.
  const bool clips = dynamic_cast<fgui::GList*>(&any) != nullptr;
  SDL_Rect saved{};
  SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer_);
  if (clips) {
    SubmitTriangles(renderer_, list_);
    SDL_RenderGetClipRect(renderer_, &saved);
    float xs[4] = {m.X(0, 0), m.X(w, 0), m.X(w, h), m.X(0, h)}, ys[4] = {m.Y(0, 0), m.Y(w, 0), m.Y(w, h), m.Y(0, h)};
    SDL_Rect box{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
                 static_cast<int>(std::floor(*std::min_element(ys, ys + 4))), 0, 0};
    box.w = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) - box.x;
    box.h = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) - box.y;
    if (hadClip) SDL_IntersectRect(&box, &saved, &box);
    if (box.w <= 0 || box.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &box);
  }
  for (const auto& child : com->children()) DrawObject(*child, m, alpha);
  if (clips) {
    SubmitTriangles(renderer_, list_);
    SDL_RenderSetClipRect(renderer_, hadClip ? &saved : nullptr);
  }
}

UiDrawer::~UiDrawer() {
  for (auto& [url, texture] : pictures_)
    if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* UiDrawer::Picture(const fgui::PackageItem& item) {
  const std::string url = item.url();
  auto it = pictures_.find(url);
  if (it != pictures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const std::string& file = item.desc().file;
  auto pkg = item.owner();
  if (!file.empty() && pkg && file.find("..") == std::string::npos) {
    // Beside the package file, plain or with the package's name before it.
    namespace fs = std::filesystem;
    fs::path prefix(pkg->assetNamePrefix());
    if (prefix.is_relative() && !fs::exists(prefix.parent_path())) prefix = Assets::Global().Root().parent_path() / prefix;
    std::error_code ec;
    for (const fs::path& candidate : {prefix.parent_path() / file, fs::path(prefix.string() + "_" + file)}) {
      if (!fs::is_regular_file(candidate, ec)) continue;
      if (SDL_Surface* surface = IMG_Load(candidate.string().c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
      } else {
        Log::Warning("Window: picture '" + candidate.string() + "' cannot be read: " + IMG_GetError());
      }
      break;
    }
  }
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  pictures_[url] = texture;
  return texture;
}

void UiDrawer::DrawPicture(SDL_Texture* texture, const Affine& m, float w, float h, const std::string& color, float alpha) {
  SubmitTriangles(renderer_, list_);
  Rgba c = ParseColor(color);
  auto vertex = [&](float x, float y, float u, float v) {
    SDL_Vertex out{};
    out.position = {m.X(x, y), m.Y(x, y)};
    out.color = {c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * std::clamp(alpha, 0.f, 1.f))};
    out.tex_coord = {u, v};
    return out;
  };
  SDL_Vertex v[4] = {vertex(0, 0, 0, 0), vertex(w, 0, 1, 0), vertex(w, h, 1, 1), vertex(0, h, 0, 1)};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, order, 6);
}

void UiDrawer::DrawText(const fgui::GObject& obj, const Affine& m, float alpha) {
  auto& any = const_cast<fgui::GObject&>(obj);
  auto* field = dynamic_cast<fgui::GTextField*>(&any);
  if (!field || field->runs().empty()) return;
  // Glyphs at the size they show on the canvas; rotation is left to the box's corners.
  const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (sx <= 0.01f || sy <= 0.01f) return;
  SubmitTriangles(renderer_, list_);
  // The toolkit's own lines, so what is drawn is what it measured and sized the field by.
  const fgui::TextLayout& layout = field->layout();
  const std::string& face = field->font();
  const float boxX = m.tx, boxY = m.ty, boxW = obj.width(), boxH = obj.height();
  float top = field->verticalAlign() == fgui::VertAlignType::Top      ? 0
              : field->verticalAlign() == fgui::VertAlignType::Bottom ? boxH - layout.height
                                                                      : (boxH - layout.height) / 2;
  const std::uint8_t fade = static_cast<std::uint8_t>(255 * std::clamp(alpha, 0.f, 1.f));
  for (const fgui::LaidLine& line : layout.lines) {
    const float left = field->align() == fgui::AlignType::Left    ? 0
                       : field->align() == fgui::AlignType::Right ? boxW - line.width
                                                                  : (boxW - line.width) / 2;
    const float lineY = boxY + (top + line.y) * sy, lineH = line.height * sy;
    for (const fgui::LaidPiece& p : line.pieces) {
      const fgui::TextRun& run = field->runs()[p.run];
      const Rgba color = ParseColor(run.color.empty() ? field->color() : run.color);
      const float x = boxX + (left + p.x) * sx;
      if (p.image) {
        // Pictures in text have no files in our packages: a rounded token in the text's colour.
        Affine at{1, 0, 0, 1, x, lineY};
        Fill(at, p.width * sx, lineH, "#FFD54A", alpha, true);
        SubmitTriangles(renderer_, list_);
        continue;
      }
      // Pieces wholly off the canvas (bubbles of buildings out of view) make no glyph textures.
      if (x - lineH > logicalWidth_ || x + p.width * sx + lineH < 0 || lineY - lineH > logicalHeight_ || lineY + 2 * lineH < 0)
        continue;
      const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.size) * sy)));
      TextCache::Line drawn = text_.Get(p.text, face, size, p.style);
      if (!drawn.texture) continue;
      SDL_SetTextureColorMod(drawn.texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(drawn.texture, static_cast<std::uint8_t>(color.a * fade / 255));
      // Pieces of a smaller size sit on the line's bottom.
      SDL_FRect dst{x, lineY + lineH - static_cast<float>(drawn.height), static_cast<float>(drawn.width),
                    static_cast<float>(drawn.height)};
      SDL_RenderCopyF(renderer_, drawn.texture, nullptr, &dst);
    }
  }
}

}  // namespace engine
