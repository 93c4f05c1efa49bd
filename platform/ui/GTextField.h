#pragma once
// A text field. With UBB enabled its text is parsed into styled runs; text() keeps what was set.
// Its lines are laid out by the toolkit (see TextLayout.h): a field of a fixed width that is not
// single-line wraps at that width, and one that sizes its height follows its text's height.
#include <string>
#include <vector>

#include "platform/ui/GObject.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMarkup.h"

namespace fgui {

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };
// Both: the box is the text's (lines never wrap; our packages size such boxes by hand, so the
// box is kept); Height: the width is fixed, lines wrap and the height follows; None: both fixed.
enum class AutoSizeType { None, Both, Height };

class GTextField : public GObject {
 public:
  const std::string& text() const { return text_; }
  virtual void SetText(const std::string& t);
  // The shown text without markup.
  std::string parsedText() const { return PlainText(runs_); }
  const std::vector<TextRun>& runs() const { return runs_; }

  const std::string& color() const { return color_; }
  void SetColor(const std::string& c) { color_ = c; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s);
  const std::string& font() const { return font_; }
  void SetFont(const std::string& f);
  // Where the lines sit in the field's box; our packages centre both ways unless they say otherwise.
  AlignType align() const { return align_; }
  void SetAlign(AlignType a) { align_ = a; }
  VertAlignType verticalAlign() const { return verticalAlign_; }
  void SetVerticalAlign(VertAlignType a) { verticalAlign_ = a; }
  bool UBBEnabled() const { return ubb_; }
  void SetUBBEnabled(bool v);
  AutoSizeType autoSize() const { return autoSize_; }
  void SetAutoSize(AutoSizeType a);
  bool singleLine() const { return singleLine_; }
  void SetSingleLine(bool v);
  // Extra pixels between two lines.
  float leading() const { return leading_; }
  void SetLeading(float v);
  // Whether lines break at the field's width.
  bool wraps() const { return !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0; }
  // The lines as they are shown, in the field's pixels from its box's top left before alignment.
  const TextLayout& layout() const;
  float textWidth() const { return layout().width; }
  float textHeight() const { return layout().height; }

 protected:
  virtual bool HtmlEnabled() const { return false; }
  void Reparse();
  void OnSizeChanged() override;

 private:
  std::string text_, color_ = "#000000", font_;
  int fontSize_ = 24;
  bool ubb_ = false;
  AlignType align_ = AlignType::Center;
  VertAlignType verticalAlign_ = VertAlignType::Middle;
  AutoSizeType autoSize_ = AutoSizeType::Both;
  bool singleLine_ = false;
  float leading_ = 3;
  std::vector<TextRun> runs_;
  // Laid out on demand; stale after a change of text, face, size, width or measurer.
  void Relayout();
  mutable TextLayout layout_;
  mutable bool layoutValid_ = false;
  mutable unsigned layoutGeneration_ = 0;
  mutable float layoutWidth_ = 0;
  bool sizing_ = false;
};

}  // namespace fgui
