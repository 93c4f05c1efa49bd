#pragma once
// A text field. With UBB enabled its text is parsed into styled runs; text() keeps what was set.
#include <string>
#include <vector>

#include "platform/ui/GObject.h"
#include "platform/ui/TextMarkup.h"

namespace fgui {

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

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
  void SetFontSize(int s) { fontSize_ = s; }
  const std::string& font() const { return font_; }
  void SetFont(const std::string& f) { font_ = f; }
  // Where the lines sit in the field's box; our packages centre both ways unless they say otherwise.
  AlignType align() const { return align_; }
  void SetAlign(AlignType a) { align_ = a; }
  VertAlignType verticalAlign() const { return verticalAlign_; }
  void SetVerticalAlign(VertAlignType a) { verticalAlign_ = a; }
  bool UBBEnabled() const { return ubb_; }
  void SetUBBEnabled(bool v);

 protected:
  virtual bool HtmlEnabled() const { return false; }
  void Reparse();

 private:
  std::string text_, color_ = "#000000", font_;
  int fontSize_ = 24;
  bool ubb_ = false;
  AlignType align_ = AlignType::Center;
  VertAlignType verticalAlign_ = VertAlignType::Middle;
  std::vector<TextRun> runs_;
};

}  // namespace fgui
