#pragma once
// Texts drawn with SDL2_ttf from the packages' font files (a face name "江城圆体 600W" is the file
// "江城圆体 600W.ttf" in the fonts folder), kept as textures until the cache fills.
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

  enum Style { kPlain = 0, kBold = 1, kItalic = 2, kUnderline = 4 };
  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty text or a missing font
    int width = 0, height = 0;
  };
  // One line of text in white (tinted when drawn) in a face (empty: the regular face) at a pixel
  // size with Style bits; owned by the cache.
  Line Get(const std::string& text, const std::string& face, int pixelSize, int style);
  // The line height of the face at a pixel size.
  int LineHeight(const std::string& face, int pixelSize);
  // The width of one line of text as Get would draw it (0 without a font).
  int Width(const std::string& text, const std::string& face, int pixelSize, int style);
  // Drops the textures when too many texts were drawn (frames keep asking for what they show).
  void Trim();

private:
  TTF_Font* Font(const std::string& face, int pixelSize);
  static void SetStyle(TTF_Font* font, int style);
  const std::string& FileOf(const std::string& face);
  SDL_Renderer* renderer_;
  std::string folder_, regular_;
  std::map<std::string, std::string> files_;  // face name to font file ("" when it has none)
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, std::string, int, int>, Line> lines_;
};

}  // namespace engine
