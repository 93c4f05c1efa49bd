#pragma once
// Text fields measured with the fonts the window draws them with, so the toolkit breaks and sizes
// lines as they will show.
#include "platform/ui/TextLayout.h"

namespace engine {

class TextCache;

class TtfTextMeasurer : public fgui::TextMeasurer {
public:
  explicit TtfTextMeasurer(TextCache& cache) : cache_(&cache) {}
  float Width(std::string_view text, const std::string& face, int size, int style) const override;
  float LineHeight(const std::string& face, int size) const override;

private:
  TextCache* cache_;  // the window's; the window takes this measurer away before closing it
};

}  // namespace engine
