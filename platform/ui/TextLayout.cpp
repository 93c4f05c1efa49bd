/*
 * Turns styled text runs into positioned lines in two steps. Atoms cuts the runs into small pieces
 * and marks those that may start a line. Breaker then gathers them into clusters, fills lines up
 * to the wrap width and closes each with Finish, which sets positions and heights. Widths come
 * from the measurer the caller passes in; the installed measurer and its generation counter are
 * shared by the whole process.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"

namespace fgui {
namespace {

std::shared_ptr<const TextMeasurer>& Installed() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}
unsigned gGeneration = 0;

// The next character of s at i: its byte length (a stray byte counts as one) and code point.
std::size_t NextChar(std::string_view s, std::size_t i, char32_t& cp) {
  std::size_t n = engine::utf8::SequenceAt(s, i, &cp);
  // An invalid byte becomes a one-byte character, so the callers' loops move on through broken
  // UTF-8 too. i must lie inside s.
  if (n == 0) {
    cp = static_cast<unsigned char>(s[i]);
    n = 1;
  }
  return n;
}

// Closing punctuation stays on the line of what it closes.
bool NoLineStart(char32_t cp) {
  switch (cp) {
    case U'、': case U'。': case U'，': case U'！': case U'？': case U'；': case U'：': case U'）':
    case U'」': case U'』': case U'》': case U'〉': case U'】': case U'…': case U'～': case U'〜':
    case U'·': case U'・': case U'ー':
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '~': case '%':
      return true;
    default:
      return false;
  }
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == U'\u3000'; }

// The smallest pieces layout handles: a word, a run of spaces, one wide character, a picture or a
// line feed. A piece glued to the one before (a word split by markup, closing punctuation) moves
// to the next line with it.
struct Atom {
  enum Kind { Word, Space, Wide, Image, Feed } kind = Word;
  std::size_t run = 0;
  std::string text;
  bool breakBefore = true;
  int size = 0, style = 0;
  float width = 0;
};

std::vector<Atom> Atoms(const std::vector<TextRun>& runs, const TextLayoutOptions& o) {
  std::vector<Atom> out;
  Atom::Kind prev = Atom::Feed;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const int size = run.size > 0 ? run.size : o.size;
    const int style = (run.bold ? kTextBold : 0) | (run.italic ? kTextItalic : 0) |
                      (run.underline || !run.link.empty() ? kTextUnderline : 0);
    if (run.isImage()) {
      out.push_back({Atom::Image, r, {}, true, o.size, style, 0});
      prev = Atom::Image;
      continue;
    }
    const std::string& t = run.text;
    for (std::size_t i = 0; i < t.size();) {
      char32_t cp = 0;
      const std::size_t n = NextChar(t, i, cp);
      const std::string ch = t.substr(i, n);
      i += n;
      if (cp == '\r' && i < t.size() && t[i] == '\n') continue;
      // The order matters: U+3000 also lies in a wide range and has to be recognised as a space
      // first.
      Atom::Kind kind = cp == '\n' ? Atom::Feed : IsSpace(cp) ? Atom::Space : IsWideCodePoint(cp) ? Atom::Wide : Atom::Word;
      const bool extends = (kind == Atom::Word || kind == Atom::Space) && prev == kind && !out.empty() &&
                           out.back().kind == kind;
      if (extends && out.back().run == r) {
        out.back().text += ch;
      } else {
        const bool afterText = !out.empty() && out.back().kind != Atom::Feed;
        // Markup changing inside a word starts a new atom but allows no break, so "foo" in one run
        // and "bar" in the next stay together. Closing punctuation is glued to whatever precedes
        // it except a line feed, even a space or a picture.
        const bool glued = (extends && kind == Atom::Word) ||
                           (afterText && kind != Atom::Feed && kind != Atom::Space && NoLineStart(cp));
        out.push_back({kind, r, ch, !glued, size, style, 0});
      }
      prev = kind;
    }
  }
  return out;
}

class Breaker {
 public:
  Breaker(const TextLayoutOptions& o, const TextMeasurer& m) : o_(o), m_(m) {}

  TextLayout Run(std::vector<Atom> atoms) {
    const bool wraps = o_.wrapWidth > 0;
    // A picture takes as much width as a line of the field's size is high.
    for (auto& a : atoms)
      a.width = a.kind == Atom::Image ? m_.LineHeight(o_.face, o_.size)
                : a.kind == Atom::Feed ? 0
                                       : m_.Width(a.text, o_.face, a.size, a.style);
    // With a wrap width of 100 and the estimate at size 20, "hello" and "world" are 55 each and
    // the space is 11. The line reaches 66, "world" would make it 121, so the line closes at 55
    // with its space trimmed and "world" opens the next.
    for (std::size_t i = 0; i < atoms.size();) {
      // A cluster: an atom that may start a line and the glued ones after it.
      std::size_t end = i + 1;
      while (end < atoms.size() && !atoms[end].breakBefore) ++end;
      float width = 0;
      for (std::size_t k = i; k < end; ++k) width += atoms[k].width;
      // A lone space is dropped when it overflows or opens a wrapped line, but kept after a line
      // feed as indentation. A space with punctuation glued to it moves with its cluster instead.
      const Atom& first = atoms[i];
      if (first.kind == Atom::Feed) {
        // A feed on an empty line still adds a line, which keeps blank lines.
        Finish(false);
      } else if (first.kind == Atom::Space && end == i + 1) {
        // Spaces where a line wraps are dropped.
        if (wraps && !line_.empty() && lineWidth_ + width > o_.wrapWidth) Finish(true);
        else if (!(line_.empty() && wrapped_)) Add(first);
      } else {
        // The cluster first gets a fresh line and is cut by characters only when wider than a
        // whole one. At width 100 and 11 per letter, a 12-letter word gives 9 letters (99), then
        // 3.
        if (wraps && !line_.empty() && lineWidth_ + width > o_.wrapWidth) Finish(true);
        if (wraps && width > o_.wrapWidth) {
          for (std::size_t k = i; k < end; ++k) ByCharacter(atoms[k]);
        } else {
          for (std::size_t k = i; k < end; ++k) Add(atoms[k]);
        }
      }
      i = end;
    }
    // Text ending in a line feed gets an empty last line, while empty input gives no lines.
    if (!line_.empty() || !layout_.lines.empty()) Finish(false);
    return std::move(layout_);
  }

 private:
  void Add(const Atom& a) {
    LaidPiece p;
    p.run = a.run;
    p.text = a.text;
    p.width = a.width;
    p.size = a.size;
    p.style = a.style;
    p.image = a.kind == Atom::Image;
    line_.push_back(std::move(p));
    lineWidth_ += a.width;
    wrapped_ = false;
  }

  // A word wider than the line: as many characters as fit on each line, at least one.
  void ByCharacter(const Atom& a) {
    if (a.kind == Atom::Image) {
      if (!line_.empty() && lineWidth_ + a.width > o_.wrapWidth) Finish(true);
      Add(a);
      return;
    }
    for (std::size_t i = 0; i < a.text.size();) {
      char32_t cp = 0;
      const std::size_t n = NextChar(a.text, i, cp);
      // The copy keeps its run index, so Finish can join the characters again. NoLineStart plays
      // no part in these breaks.
      Atom one = a;
      one.text = a.text.substr(i, n);
      one.width = m_.Width(one.text, o_.face, a.size, a.style);
      i += n;
      if (!line_.empty() && lineWidth_ + one.width > o_.wrapWidth) Finish(true);
      Add(one);
    }
  }

  // Moves line_ into the layout and starts a new line. Only a wrap trims trailing blanks; a feed
  // or the end of the text keeps them. Pictures have empty text and would pass the blank test,
  // hence the image check.
  void Finish(bool wrap) {
    if (wrap)
      while (!line_.empty() && !line_.back().image && line_.back().text.find_first_not_of(" \t") == std::string::npos)
        line_.pop_back();
    LaidLine line;
    // Neighbours of one run are drawn as one piece, measured whole.
    for (auto& p : line_) {
      if (!line.pieces.empty() && !p.image && !line.pieces.back().image && line.pieces.back().run == p.run) {
        line.pieces.back().text += p.text;
        // Marks the width for measuring again, since joined text can differ from the sum of its
        // parts, through kerning for instance.
        line.pieces.back().width = -1;
      } else {
        line.pieces.push_back(std::move(p));
      }
    }
    float height = 0;
    for (auto& p : line.pieces) {
      if (p.width < 0) p.width = m_.Width(p.text, o_.face, p.size, p.style);
      p.x = line.width;
      line.width += p.width;
      height = std::max(height, m_.LineHeight(o_.face, p.image ? o_.size : p.size));
    }
    // An empty line has no piece to take a height from, so the field's size decides.
    line.height = line.pieces.empty() ? m_.LineHeight(o_.face, o_.size) : height;
    // At size 24 the estimate gives 35 per line, so with a leading of 4 the second line starts at
    // 39 and the total height becomes 74.
    line.y = layout_.lines.empty() ? 0 : layout_.height + o_.leading;
    layout_.height = line.y + line.height;
    layout_.width = std::max(layout_.width, line.width);
    layout_.lines.push_back(std::move(line));
    line_.clear();
    lineWidth_ = 0;
    wrapped_ = wrap;
  }

  // Both references are borrowed, so the caller's objects have to live until Run returns.
  const TextLayoutOptions& o_;
  const TextMeasurer& m_;
  TextLayout layout_;
  std::vector<LaidPiece> line_;
  float lineWidth_ = 0;
  bool wrapped_ = false;  // the line being filled began at a wrap
};

}  // namespace

bool IsWideCodePoint(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float EstimatedTextMeasurer::Width(std::string_view text, const std::string&, int size, int) const {
  float w = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += NextChar(text, i, cp);
    // At size 20, two Latin letters and one wide character give 11 + 11 + 20 = 42.
    w += IsWideCodePoint(cp) ? static_cast<float>(size) : 0.55f * static_cast<float>(size);
  }
  return w;
}

float EstimatedTextMeasurer::LineHeight(const std::string&, int size) const {
  return std::ceil(1.45f * static_cast<float>(size));
}

const TextMeasurer& CurrentTextMeasurer() {
  static const EstimatedTextMeasurer estimate;
  const auto& m = Installed();
  // The reference is good only until the next SetTextMeasurer, which may release the installed
  // object.
  return m ? *m : estimate;
}

void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  Installed() = std::move(measurer);
  // Raised for null as well, since going back to the estimate changes widths too.
  ++gGeneration;
}

unsigned TextMeasurerGeneration() { return gGeneration; }

TextLayout LayOutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options, const TextMeasurer& measurer) {
  return Breaker(options, measurer).Run(Atoms(runs, options));
}

}  // namespace fgui
