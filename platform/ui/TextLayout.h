#pragma once
// Lines of a text field: its runs measured and broken at the field's width. Wide (CJK) text may
// break between any two characters, other text at spaces; a word longer than the width breaks
// where it must. The toolkit lays texts out once per change and the window draws the same lines,
// so what hit tests and auto-sizing see is what the player sees.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextMarkup.h"

namespace fgui {

enum TextStyleBits { kTextBold = 1, kTextItalic = 2, kTextUnderline = 4 };

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The width of one line of text in a face (empty: the regular one) at a pixel size with style bits.
  virtual float Width(std::string_view text, const std::string& face, int size, int style) const = 0;
  // The height of one line of the face at a pixel size.
  virtual float LineHeight(const std::string& face, int size) const = 0;
};

// Without fonts (headless): a wide character is a square of the size, any other character a little
// over half of it, a line 1.45 sizes high, about what the packages' round face measures.
class EstimatedTextMeasurer : public TextMeasurer {
 public:
  float Width(std::string_view text, const std::string& face, int size, int style) const override;
  float LineHeight(const std::string& face, int size) const override;
};

// What text fields measure with: the estimate until a back end with fonts installs its own (null
// puts the estimate back). Fields lay out again on their next change.
const TextMeasurer& CurrentTextMeasurer();
void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
// Counts installs, so a cached layout knows it was measured with another measurer.
unsigned TextMeasurerGeneration();

// True for the code points that may break on either side (CJK ideographs, kana, hangul, full-width forms).
bool IsWideCodePoint(char32_t cp);

struct LaidPiece {
  std::size_t run = 0;  // index in the field's runs
  std::string text;     // empty for an inline picture
  float x = 0, width = 0;  // from the line's left end
  int size = 0;            // pixel size
  int style = 0;           // TextStyleBits
  bool image = false;
};

struct LaidLine {
  std::vector<LaidPiece> pieces;
  float y = 0, width = 0, height = 0;  // y from the text's top
};

struct TextLayout {
  std::vector<LaidLine> lines;
  float width = 0, height = 0;  // the widest line; all lines and the leading between them
};

struct TextLayoutOptions {
  std::string face;     // the field's face
  int size = 24;        // the field's size; a run's own size wins
  float wrapWidth = 0;  // lines wider than this break; 0 or less: only at line feeds
  float leading = 0;    // extra pixels between two lines
};

TextLayout LayOutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options, const TextMeasurer& measurer);

}  // namespace fgui
