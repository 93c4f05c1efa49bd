#pragma once
// Markup of text fields: UBB tags ([color=#rrggbb], [b], [i], [u], [size=n], [url], [img]) and,
// for rich text, the inline tags <img src='ui://...'/>, <font color=...>, <br/>. Text is split
// into runs; an image run carries its address instead of text.
#include <string>
#include <vector>

namespace fgui {

struct TextRun {
  std::string text;      // empty for an image run
  std::string color;     // "#rrggbb" from markup; empty: the field's own colour
  std::string imageUrl;  // set for an image run
  std::string link;      // [url=...] target
  int size = 0;          // 0: the field's own size
  bool bold = false, italic = false, underline = false;
  bool isImage() const { return !imageUrl.empty(); }
};

// Unknown or unbalanced tags stay in the text as written.
std::vector<TextRun> ParseTextMarkup(const std::string& text, bool ubb, bool html);
// The text of the runs without markup; images contribute nothing.
std::string PlainText(const std::vector<TextRun>& runs);

}  // namespace fgui
