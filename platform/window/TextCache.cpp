/*
 * Turns lines of text into textures and remembers them, along with the opened fonts and the file
 * found for each face. Get and Width pick the font and style by the same steps, so a measured
 * width matches what is drawn. Failures are remembered like successes, so a missing face or a
 * broken font is not tried again on every frame.
 */
#include "platform/window/TextCache.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace engine {
namespace {
// Only Trim looks at this limit, so a single frame may go beyond it.
constexpr std::size_t kMaxLines = 1024;
constexpr const char* kRegularFace = "江城圆体 500W";
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder) : renderer_(renderer), folder_(std::move(fontFolder)) {
  // The regular cut of the packages' round face; any font file there when it is missing.
  regular_ = FileOf(kRegularFace);
  std::error_code ec;
  // With the error code given, a folder that cannot be read yields no entries instead of throwing.
  if (regular_.empty())
    for (auto& e : std::filesystem::directory_iterator(folder_, ec))
      if (e.path().extension() == ".ttf" || e.path().extension() == ".otf") {
        regular_ = e.path().string();
        break;
      }
  if (regular_.empty()) Log::Warning("Window: no font file in '" + folder_ + "': texts are not drawn");
}

// Must run while the renderer and SDL_ttf are both still up.
TextCache::~TextCache() {
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

const std::string& TextCache::FileOf(const std::string& face) {
  auto it = files_.find(face);
  if (it != files_.end()) return it->second;
  std::string file;
  std::error_code ec;
  // A face name is a file name, never a path out of the folder.
  if (!face.empty() && face.find('/') == std::string::npos && face.find("..") == std::string::npos) {
    std::filesystem::path p = std::filesystem::path(folder_) / (face + ".ttf");
    if (std::filesystem::is_regular_file(p, ec)) file = p.string();
  }
  return files_[face] = file;
}

// Fonts are keyed by file, not face, so all faces without a file share the regular font. Sizes are
// held to 4 to 400 before the lookup: a request for 2 opens, or reuses, size 4.
TTF_Font* TextCache::Font(const std::string& face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  std::string file = FileOf(face);
  if (file.empty()) file = regular_;
  auto key = std::make_pair(file, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!font && !file.empty())
    Log::Warning(std::string("Window: font '") + file + "' cannot be opened: " + TTF_GetError());
  // A null is stored too, so the warning above comes once for each file and size.
  fonts_[key] = font;
  return font;
}

int TextCache::LineHeight(const std::string& face, int pixelSize) {
  TTF_Font* font = Font(face, pixelSize);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

// The style lives in the shared font, so it has to be set before each measuring or rendering. It
// is changed only when different, because SDL_ttf drops its cached glyphs on a change. Style 3,
// for example, is bold and italic.
void TextCache::SetStyle(TTF_Font* font, int style) {
  int ttf = TTF_STYLE_NORMAL;
  if (style & kBold) ttf |= TTF_STYLE_BOLD;
  if (style & kItalic) ttf |= TTF_STYLE_ITALIC;
  if (style & kUnderline) ttf |= TTF_STYLE_UNDERLINE;
  if (TTF_GetFontStyle(font) != ttf) TTF_SetFontStyle(font, ttf);
}

int TextCache::Width(const std::string& text, const std::string& face, int pixelSize, int style) {
  TTF_Font* font = text.empty() ? nullptr : Font(face, pixelSize);
  if (!font) return 0;
  SetStyle(font, style);
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// The returned line is a copy, but its texture remains the cache's and is valid only until Trim
// empties it or the cache is destroyed.
TextCache::Line TextCache::Get(const std::string& text, const std::string& face, int pixelSize, int style) {
  auto key = std::make_tuple(text, face, pixelSize, style);
  auto it = lines_.find(key);
  if (it != lines_.end()) return it->second;
  Line line;
  TTF_Font* font = text.empty() ? nullptr : Font(face, pixelSize);
  if (font) {
    SetStyle(font, style);
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
    }
  }
  lines_[key] = line;
  return line;
}

// Drops all lines at once and keeps the fonts. Lines handed out earlier then point to destroyed
// textures, so this belongs before a frame's first Get, where UiDrawer::Draw calls it.
void TextCache::Trim() {
  if (lines_.size() < kMaxLines) return;
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  lines_.clear();
}

}  // namespace engine
