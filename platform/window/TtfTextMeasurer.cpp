/*
 * Hands the toolkit's measuring calls to the text cache, copying each view because SDL_ttf needs
 * null-terminated text, and returns its whole pixels as floats.
 */
#include "platform/window/TtfTextMeasurer.h"

#include <string>

#include "platform/window/TextCache.h"

namespace engine {

float TtfTextMeasurer::Width(std::string_view text, const std::string& face, int size, int style) const {
  return static_cast<float>(cache_->Width(std::string(text), face, size, style));
}

float TtfTextMeasurer::LineHeight(const std::string& face, int size) const {
  return static_cast<float>(cache_->LineHeight(face, size));
}

}  // namespace engine
