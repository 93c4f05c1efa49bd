#include "platform/window/TextCache.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace engine {
namespace {
constexpr std::size_t kMaxLines = 1024;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFolder) : renderer_(renderer) {
  // The regular cut of the packages' round face; any font file there when it is missing.
  std::error_code ec;
  std::filesystem::path folder(fontFolder);
  std::filesystem::path regular = folder / "江城圆体 500W.ttf";
  if (std::filesystem::is_regular_file(regular, ec)) fontFile_ = regular.string();
  else
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".ttf" || e.path().extension() == ".otf") {
        fontFile_ = e.path().string();
        break;
      }
  if (fontFile_.empty()) Log::Warning("Window: no font file in '" + fontFolder + "': texts are not drawn");
}

TextCache::~TextCache() {
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font && !fontFile_.empty() && fonts_.empty())
    Log::Warning(std::string("Window: font '") + fontFile_ + "' cannot be opened: " + TTF_GetError());
  fonts_[pixelSize] = font;
  return font;
}

int TextCache::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

TextCache::Line TextCache::Get(const std::string& text, int pixelSize, bool bold) {
  auto key = std::make_tuple(text, pixelSize, bold);
  auto it = lines_.find(key);
  if (it != lines_.end()) return it->second;
  Line line;
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize);
  if (font) {
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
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

void TextCache::Trim() {
  if (lines_.size() < kMaxLines) return;
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  lines_.clear();
}

}  // namespace engine
