#pragma once
// Texts drawn with SDL2_ttf from the packages' font files, kept as textures until the cache fills.
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
public:
  TextCache(SDL_Renderer* renderer, std::string fontFolder);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty text or a missing font
    int width = 0, height = 0;
  };
  // One line of text in white (tinted when drawn) at a pixel size; owned by the cache.
  Line Get(const std::string& text, int pixelSize, bool bold);
  // The line height of the font at a pixel size.
  int LineHeight(int pixelSize);
  // Drops the textures when too many texts were drawn (frames keep asking for what they show).
  void Trim();

private:
  TTF_Font* Font(int pixelSize);
  SDL_Renderer* renderer_;
  std::string fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool>, Line> lines_;
};

}  // namespace engine
