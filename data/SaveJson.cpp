/*
 * Converts saved values to JSON text and back. The Writer treats buf_.size() as room and n_ as the
 * length written: its number and string methods first reserve their worst case with Ensure, then
 * write straight into the buffer and move n_ to where they ended. The Reader moves pos_ forward
 * over text it does not own, so the text must outlive it, and throws JsonError with the byte
 * position at the first mismatch. Both count nesting depth, which also bounds the recursion of the
 * templates that drive them.
 */
#include "data/SaveJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace savejson {

namespace {

const char kHex[] = "0123456789ABCDEF";

// Decodes one UTF-8 sequence at s[i]; invalid input yields U+FFFD for one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  char32_t cp = 0;
  const std::size_t n = engine::utf8::SequenceAt(s, i, &cp);
  if (n == 0) {
    ++i;
    return 0xFFFD;
  }
  i += n;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, engine::utf8::Encode(cp, bytes));
}

bool IsWs(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace {
// The buffer the thread's next writer takes over; a writer made while another runs starts its own.
std::string& SpareBuffer() {
  thread_local std::string spare;
  return spare;
}
// 8 MiB: a larger buffer is freed with its writer rather than held for the thread's lifetime.
constexpr std::size_t kKeptBufferBytes = 8u << 20;
}  // namespace

Writer::Writer() : buf_(std::move(SpareBuffer())) {
  if (buf_.size() < 256) buf_.resize(256);
}

// The larger buffer wins: an inner writer may have left its own as the spare while this one ran.
Writer::~Writer() {
  if (buf_.size() <= kKeptBufferBytes && buf_.size() > SpareBuffer().size()) SpareBuffer() = std::move(buf_);
}

// At least doubles, yet covers one big request: 256 bytes with 250 used and 600 wanted become 850.
void Writer::Grow(std::size_t more) { buf_.resize(std::max(buf_.size() * 2, n_ + more)); }

void Writer::Int(std::int64_t v) {
  Ensure(24);
  n_ = static_cast<std::size_t>(std::to_chars(buf_.data() + n_, buf_.data() + buf_.size(), v).ptr - buf_.data());
}

void Writer::MoneyText(const Money& v) {
  mpz_srcptr z = v.Raw().get_mpz_t();
  Ensure(mpz_sizeinbase(z, 10) + 4);  // digits (or one more), sign, quotes, terminator
  char* at = buf_.data() + n_;
  *at++ = '"';
  mpz_get_str(at, 10, z);
  at += std::strlen(at);
  *at++ = '"';
  n_ = static_cast<std::size_t>(at - buf_.data());
}

void Writer::Double(double v) {
  if (!std::isfinite(v)) {
    // key_ is the latest key written, so a plain number in a list is reported under the list's
    // key.
    engine::Log::Warning("[数据] non-finite number written as 0.0: " + std::string(key_));
    v = 0.0;
  }
  if (v == 0.0) {
    Raw(std::signbit(v) ? "-0.0" : "0.0");
    return;
  }
  // 15 significant digits, correctly rounded: d.dddddddddddddde±x
  char buf[40];
  // One digit before the point and 14 after. The float 0.1f, widened to double, gives
  // 1.00000001490116e-01 and ends up as 0.100000001490116.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  Ensure(40);
  char* out = buf_.data() + n_;
  const char* p = buf;
  if (*p == '-') {
    *out++ = '-';
    ++p;
  }
  const char* e = static_cast<const char*>(std::memchr(p, 'e', res.ptr - p));
  char digits[20];
  int n = 0;
  for (const char* q = p; q < e; ++q)
    if (*q != '.') digits[n++] = *q;
  while (n > 1 && digits[n - 1] == '0') --n;
  int exp = 0;
  // from_chars takes a minus but not a plus sign, so a plus is stepped over.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp);
  // Exponents -4 to 14 use plain notation, the rest scientific with at least two exponent digits:
  // 1234.5 has digits 12345 and exponent 3 and stays 1234.5, 0.00012 keeps its form, 1e15 becomes
  // 1E+15 and 0.00001 becomes 1E-05.
  if (exp > -5 && exp < 15) {
    if (exp >= 0) {
      // Places beyond the stored digits are zeros: 1500 is held as 15 with exponent 3 and comes
      // out as 1500.0.
      for (int i = 0; i <= exp; ++i) *out++ = i < n ? digits[i] : '0';
      *out++ = '.';
      if (n > exp + 1) {
        std::memcpy(out, digits + exp + 1, static_cast<std::size_t>(n - exp - 1));
        out += n - exp - 1;
      } else {
        *out++ = '0';
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -exp - 1; ++i) *out++ = '0';
      std::memcpy(out, digits, static_cast<std::size_t>(n));
      out += n;
    }
  } else {
    *out++ = digits[0];
    if (n > 1) {
      *out++ = '.';
      std::memcpy(out, digits + 1, static_cast<std::size_t>(n - 1));
      out += n - 1;
    }
    *out++ = 'E';
    *out++ = exp < 0 ? '-' : '+';
    const int a = exp < 0 ? -exp : exp;
    if (a < 10) *out++ = '0';
    out = std::to_chars(out, out + 8, a).ptr;
  }
  n_ = static_cast<std::size_t>(out - buf_.data());
}

namespace {

char* PutUnit(char* out, unsigned unit) {
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(unit >> 12) & 15];
  out[3] = kHex[(unit >> 8) & 15];
  out[4] = kHex[(unit >> 4) & 15];
  out[5] = kHex[unit & 15];
  return out + 6;
}

// The escape of each byte below 0x80 that is not written as itself: 0 for none, 'u' for \u00XX.
constexpr std::array<char, 128> kEscapes = [] {
  std::array<char, 128> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['"'] = '"';
  t['\\'] = '\\';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t[0x7F] = 'u';
  return t;
}();

}  // namespace

void Writer::String(std::string_view v) {
  // Each input byte becomes at most six output bytes (\uXXXX).
  Ensure(v.size() * 6 + 2);
  char* out = buf_.data() + n_;
  *out++ = '"';
  std::size_t i = 0;
  while (i < v.size()) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c < 0x80) {
      const char esc = kEscapes[c];
      if (esc == 0) {
        *out++ = static_cast<char>(c);
      } else if (esc == 'u') {
        out = PutUnit(out, c);
      } else {
        *out++ = '\\';
        *out++ = esc;
      }
      ++i;
      continue;
    }
    const char32_t cp = DecodeUtf8(v, i);
    // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose top part
    // 0x3D gives D83D and whose low ten bits 0x200 give DE00. The twelve output bytes come from
    // four input bytes, within the room reserved.
    if (cp >= 0x10000) {
      out = PutUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
      out = PutUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out = PutUnit(out, static_cast<unsigned>(cp));
    }
  }
  *out++ = '"';
  n_ = static_cast<std::size_t>(out - buf_.data());
}

void Writer::Enter() {
  if (++depth_ > kMaxDepth) throw JsonError("nesting deeper than 100 levels");
}

Reader::Reader(std::string_view text) : text_(text) {
  // Skips a UTF-8 byte order mark; error positions still count its three bytes.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

void Reader::Fail(std::string_view what) const {
  throw JsonError(std::string(what) + " at byte " + std::to_string(pos_));
}

// Leaves pos_ on a character that exists, which is why callers can index text_[pos_] afterwards
// without a bounds check.
char Reader::Peek() {
  while (pos_ < text_.size() && IsWs(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) Fail("unexpected end of text");
  return text_[pos_];
}

void Reader::Expect(char c) {
  if (Peek() != c) Fail(std::string("expected '") + c + "'");
  ++pos_;
}

void Reader::Literal(std::string_view word) {
  if (text_.compare(pos_, word.size(), word) != 0) Fail("unknown literal");
  pos_ += word.size();
}

void Reader::Enter() {
  // Counts open containers, the outermost as 1, while the Writer counts steps into their contents
  // and has the outermost at 0; hence the + 1. So 101 containers may be open, the innermost of
  // which the Writer can only have produced empty.
  if (depth_ >= kMaxDepth + 1) Fail("nesting deeper than 100 levels");
  ++depth_;
}

bool Reader::TryNull() {
  if (Peek() != 'n') return false;
  Literal("null");
  return true;
}

bool Reader::ReadBool() {
  const char c = Peek();
  if (c == 't') {
    Literal("true");
    return true;
  }
  if (c == 'f') {
    Literal("false");
    return false;
  }
  Fail("expected true or false");
}

Reader::Number Reader::ReadNumber() {
  const char c = Peek();
  if (c != '-' && (c < '0' || c > '9')) Fail("expected a number");
  const std::size_t start = pos_;
  // A point or exponent makes the number a double whatever its value, so 1.0 and 1e2 are refused
  // where ReadInteger expects an integer.
  bool isDouble = false;
  auto digits = [&] {
    const std::size_t s = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    if (pos_ == s) Fail("malformed number");
  };
  if (text_[pos_] == '-') ++pos_;
  digits();
  if (pos_ < text_.size() && text_[pos_] == '.') {
    isDouble = true;
    ++pos_;
    digits();
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    isDouble = true;
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    digits();
  }
  const char* b = text_.data() + start;
  const char* e = text_.data() + pos_;
  Number n{isDouble, 0.0, 0};
  const auto res = isDouble ? std::from_chars(b, e, n.d) : std::from_chars(b, e, n.i);
  // Refuses 9223372036854775808 as an integer and 1e999 as a double rather than clamping them.
  if (res.ec != std::errc() || res.ptr != e) Fail("number out of range");
  return n;
}

void Reader::ReadString(std::string& out) {
  Expect('"');
  out.clear();
  for (;;) {
    const std::size_t run = pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\') ++pos_;
    // Copies plain stretches in one go; bytes outside ASCII pass through unchecked, and NextMember
    // tests keys for itself.
    out.append(text_.data() + run, pos_ - run);
    if (pos_ >= text_.size()) Fail("unterminated string");
    if (text_[pos_++] == '"') return;
    if (pos_ >= text_.size()) Fail("unterminated string");
    const char esc = text_[pos_++];
    switch (esc) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        auto unit = [&]() -> unsigned {
          // Checked once for all four digits, so the loop can index freely.
          if (pos_ + 4 > text_.size()) Fail("short \\u escape");
          unsigned u = 0;
          for (int k = 0; k < 4; ++k) {
            const char h = text_[pos_++];
            u <<= 4;
            if (h >= '0' && h <= '9') u |= h - '0';
            else if (h >= 'a' && h <= 'f') u |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') u |= h - 'A' + 10;
            else Fail("bad \\u escape");
          }
          return u;
        };
        char32_t cp = unit();
        if (cp >= 0xD800 && cp <= 0xDBFF && text_.compare(pos_, 2, "\\u") == 0) {
          const std::size_t save = pos_;
          pos_ += 2;
          const unsigned low = unit();
          if (low >= 0xDC00 && low <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          else pos_ = save;
        }
        // A lone surrogate has no UTF-8 form.
        AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
        break;
      }
      default: Fail("bad escape");
    }
  }
}

void Reader::BeginObject() {
  Expect('{');
  Enter();
}

bool Reader::NextItem(char close, bool& first) {
  // The closing bracket is tested before the comma, so after a comma the caller goes on to read an
  // item: [1,] fails there. `first` belongs to one container and must start true.
  if (Peek() == close) {
    ++pos_;
    --depth_;
    return false;
  }
  if (!first) Expect(',');
  first = false;
  return true;
}

bool Reader::NextMember(bool& first, std::string& key) {
  if (!NextItem('}', first)) return false;
  const std::size_t start = pos_;
  ReadString(key);
  // The writer could not give such a key back byte for byte: two of them would become one.
  if (!engine::utf8::IsValid(key)) {
    pos_ = start;
    Fail("a key that is not valid UTF-8");
  }
  Expect(':');
  return true;
}

void Reader::BeginArray() {
  Expect('[');
  Enter();
}

bool Reader::NextElement(bool& first) { return NextItem(']', first); }

// Parses the value in full and drops it, so malformed text under an unknown key still throws.
void Reader::SkipValue() {
  std::string scratch;
  switch (Peek()) {
    case '{': {
      BeginObject();
      bool first = true;
      while (NextMember(first, scratch)) SkipValue();
      break;
    }
    case '[': {
      BeginArray();
      bool first = true;
      while (NextElement(first)) SkipValue();
      break;
    }
    case '"': ReadString(scratch); break;
    case 't': case 'f': ReadBool(); break;
    case 'n': TryNull(); break;
    default: ReadNumber(); break;
  }
}

void Reader::Finish() {
  while (pos_ < text_.size() && IsWs(text_[pos_])) ++pos_;
  if (pos_ != text_.size()) Fail("text after the value");
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // Backs up to a character's first byte: with maxBytes 4, the five bytes of "abcé" are cut to
  // "abc". The appended note comes on top of maxBytes.
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(text.substr(0, cut)) + "…(" + std::to_string(text.size()) + " bytes)";
}

std::string ReadText(Reader& r, std::string_view what) {
  if (r.TryNull()) r.Fail("null for a " + std::string(what) + " field");
  std::string s;
  r.ReadString(s);
  return s;
}

}  // namespace savejson
