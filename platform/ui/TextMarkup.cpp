/*
 * Splits a marked-up string into styled runs in one pass from left to right. Plain characters
 * gather in pending_, and the body of each bracketed tag goes to Ubb or Html; a tag that neither
 * accepts stays in the text. Opening or closing a tag, or placing an image, first flushes
 * pending_, so text keeps the style that was in force when it was read. The open tags and their
 * styles lie on two parallel stacks, and the top style is the current one.
 */
#include "platform/ui/TextMarkup.h"

#include <cctype>

namespace fgui {
namespace {

struct Style {
  std::string color, link;
  int size = 0;
  bool bold = false, italic = false, underline = false;
};

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Trailing slashes and spaces go before the quotes are looked at, so "'red' /" becomes "'red'" and
// then "red". One matching pair of quotes is removed at most. Html also uses this to trim the name
// of a closing tag.
std::string Unquote(std::string v) {
  while (!v.empty() && (v.back() == '/' || std::isspace(static_cast<unsigned char>(v.back())))) v.pop_back();
  if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// The value of attr in an html tag body such as "img src='ui://x' width=20"; spaces may stand
// around the '=' ("src = 'ui://x'").
std::string Attribute(const std::string& body, const std::string& attr) {
  // Names are searched in the lower-case copy, but values are cut from body, so their case
  // survives. Lower works byte by byte, so offsets fit both strings. attr itself must be passed in
  // lower case.
  const std::string low = Lower(body);
  auto space = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(body[i])) != 0; };
  for (auto at = low.find(attr); at != std::string::npos; at = low.find(attr, at + 1)) {
    if (at > 0 && !space(at - 1)) continue;  // the tail of a longer name
    std::size_t pos = at + attr.size();
    while (pos < body.size() && space(pos)) ++pos;
    // A longer name such as "srcset" when "src" is wanted, or a word without '=', does not end the
    // search.
    if (pos >= body.size() || body[pos] != '=') continue;
    ++pos;
    while (pos < body.size() && space(pos)) ++pos;
    if (pos >= body.size()) return {};
    char q = body[pos];
    if (q == '\'' || q == '"') {
      auto end = body.find(q, pos + 1);
      return end == std::string::npos ? std::string() : body.substr(pos + 1, end - pos - 1);
    }
    // An unquoted value runs to the next space; a '/' that ends the tag closes it, not the value.
    auto end = body.find_first_of(" \t\r\n", pos);
    std::string value = body.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Only a value that reaches the end of the body loses its slash: "img src=a/" gives "a", while
    // "img src=a/b width=2" gives "a/b".
    if (end == std::string::npos && !value.empty() && value.back() == '/') value.pop_back();
    return value;
  }
  return {};
}

// Holds the text by reference and gives its runs away at the end of Run, so one parser serves one
// call and must not outlive the text.
class Parser {
 public:
  Parser(const std::string& t, bool ubb, bool html) : text_(t), ubb_(ubb), html_(html) {}

  std::vector<TextRun> Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      char c = text_[i];
      if ((c == '[' && ubb_) || (c == '<' && html_)) {
        char close = c == '[' ? ']' : '>';
        auto end = text_.find(close, i + 1);
        if (end != std::string::npos) {
          std::string body = text_.substr(i + 1, end - i - 1);
          std::size_t next = end + 1;
          // next starts just behind the closing bracket; Ubb moves it further when [img] also
          // consumes its content.
          if (c == '[' ? Ubb(body, next) : Html(body)) {
            i = next;
            continue;
          }
        }
      }
      // Only the opening bracket of a refused tag is taken as text, so a tag inside it is still
      // found: in "[x[b]" the "[x" stays and "[b]" opens bold.
      pending_ += c;
      ++i;
    }
    Flush();
    return std::move(runs_);
  }

 private:
  void Flush() {
    if (pending_.empty()) return;
    TextRun r = Styled();
    r.text = std::move(pending_);
    pending_.clear();
    runs_.push_back(std::move(r));
  }
  TextRun Styled() const {
    TextRun r;
    const Style& s = stack_.empty() ? base_ : stack_.back();
    r.color = s.color;
    r.link = s.link;
    r.size = s.size;
    r.bold = s.bold;
    r.italic = s.italic;
    r.underline = s.underline;
    return r;
  }
  Style Top() const { return stack_.empty() ? base_ : stack_.back(); }
  void Image(const std::string& url) {
    Flush();
    TextRun r = Styled();
    r.imageUrl = url;
    runs_.push_back(std::move(r));
  }
  // Closes the innermost open tag of that name and everything opened after it. With "[b][i]x[/b]y"
  // both stacks shrink to 0, y is plain, and a later [/i] finds nothing and stays as text.
  bool Pop(const std::string& tag) {
    for (std::size_t k = tags_.size(); k-- > 0;) {
      if (tags_[k] != tag) continue;
      Flush();
      tags_.resize(k);
      stack_.resize(k);
      return true;
    }
    return false;
  }
  void Push(const std::string& tag, Style s) {
    Flush();
    tags_.push_back(tag);
    stack_.push_back(std::move(s));
  }

  bool Ubb(const std::string& body, std::size_t& next) {
    if (body.empty()) return false;
    if (body[0] == '/') return Pop(Lower(body.substr(1)));
    auto eq = body.find('=');
    std::string tag = Lower(body.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Unquote(body.substr(eq + 1));
    Style s = Top();
    if (tag == "color" && !value.empty()) s.color = value;
    else if (tag == "size" && !value.empty()) s.size = std::atoi(value.c_str());
    else if (tag == "b") s.bold = true;
    else if (tag == "i") s.italic = true;
    else if (tag == "u") s.underline = true;
    else if (tag == "url") s.link = value;
    else if (tag == "img") {
      auto end = Lower(text_).find("[/img]", next);
      if (end == std::string::npos) return false;
      Image(text_.substr(next, end - next));
      next = end + 6;
      return true;
    } else return false;
    Push(tag, std::move(s));
    return true;
  }

  bool Html(const std::string& body) {
    if (body.empty()) return false;
    // The "h:" prefix keeps the two syntaxes apart on the shared stack, so </b> cannot close a
    // [b].
    if (body[0] == '/') return Pop("h:" + Lower(Unquote(body.substr(1))));
    std::string low = Lower(body);
    std::string tag = low.substr(0, low.find_first_of(" /"));
    if (tag == "img") {
      std::string src = Attribute(body, "src");
      if (src.empty()) return false;
      Image(src);
      return true;
    }
    if (tag == "br") {
      // A line break joins the pending text and does not split the run.
      pending_ += '\n';
      return true;
    }
    Style s = Top();
    if (tag == "font") {
      std::string color = Attribute(body, "color"), size = Attribute(body, "size");
      if (!color.empty()) s.color = color;
      if (!size.empty()) s.size = std::atoi(size.c_str());
    } else if (tag == "b") s.bold = true;
    else if (tag == "i") s.italic = true;
    else if (tag == "u") s.underline = true;
    else if (tag == "a") s.link = Attribute(body, "href");
    else return false;
    Push("h:" + tag, std::move(s));
    return true;
  }

  const std::string& text_;
  bool ubb_, html_;
  Style base_;
  // Entry k here belongs to entry k of tags_, so both must grow and shrink together. Each entry is
  // a full style, which is why dropping it restores the outer one.
  std::vector<Style> stack_;
  std::vector<std::string> tags_;
  std::vector<TextRun> runs_;
  std::string pending_;
};

}  // namespace

std::vector<TextRun> ParseTextMarkup(const std::string& text, bool ubb, bool html) {
  return Parser(text, ubb, html).Run();
}

std::string PlainText(const std::vector<TextRun>& runs) {
  std::string out;
  for (auto& r : runs) out += r.text;
  return out;
}

}  // namespace fgui
