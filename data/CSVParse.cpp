#include "data/CSVParse.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A leading line that the header search passes over.
bool IsLeadingSkip(std::string_view line) {
  if (line.empty() || line == "\r") return true;  // an empty first line counts as a comment
  char c = line.front();
  return c == '#' || c == '*' || c == '"';
}

// Byte searches eight bytes at a time: a sheet's lines and cells are a few dozen and a few bytes long,
// too short for a memchr call per line or per cell to pay, too long for a byte loop to be quick.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;

// Eight bytes as one word, the first byte lowest, whatever the machine's byte order.
std::uint64_t Load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= ((w >> (8 * i)) & 0xff) << (56 - 8 * i);
    w = r;
  }
  return w;
}

// 0x80 in each byte of w that equals c and nothing elsewhere (no carry crosses a byte, so it is exact).
std::uint64_t BytesEqual(std::uint64_t w, char c) {
  const std::uint64_t x = w ^ (kOnes * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

std::size_t FirstByte(std::uint64_t mask) { return static_cast<std::size_t>(std::countr_zero(mask)) / 8; }

// Offset of the first CR or LF in [p, p + n), or n.
std::size_t FindLineEnd(const char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = Load8(p + i);
    if (const std::uint64_t m = BytesEqual(w, '\n') | BytesEqual(w, '\r')) return i + FirstByte(m);
  }
  for (; i < n; ++i)
    if (p[i] == '\n' || p[i] == '\r') return i;
  return n;
}

std::size_t CountByte(std::string_view s, char c) {
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t count = 0, i = 0;
  // Each matching byte leaves a 1 in its own byte; the multiply adds the eight bytes up in the top one.
  for (; i + 8 <= n; i += 8) count += ((BytesEqual(Load8(p + i), c) >> 7) * kOnes) >> 56;
  for (; i < n; ++i) count += p[i] == c;
  return count;
}

// Splits the line that starts at p, in one pass, into its first limit cells (all of them when it has
// fewer) and returns its length: up to the first CR or LF, or n.
std::size_t SplitLine(const char* p, std::size_t n, std::vector<std::string_view>& cells, std::size_t limit) {
  cells.clear();
  if (limit == 0) return FindLineEnd(p, n);
  std::size_t start = 0, i = 0;
  // The rest of the line after the cell that fills the limit.
  auto skipRest = [&](std::size_t from) { return from + FindLineEnd(p + from, n - from); };
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = Load8(p + i);
    const std::uint64_t ends = BytesEqual(w, '\n') | BytesEqual(w, '\r');
    std::uint64_t commas = BytesEqual(w, ',');
    if (ends) commas &= (ends & (0 - ends)) - 1;  // only those before the line's end
    for (; commas != 0; commas &= commas - 1) {
      const std::size_t at = i + FirstByte(commas);
      cells.emplace_back(p + start, at - start);
      if (cells.size() == limit) return skipRest(at + 1);
      start = at + 1;
    }
    if (ends) {
      const std::size_t end = i + FirstByte(ends);
      cells.emplace_back(p + start, end - start);
      return end;
    }
  }
  for (; i < n && p[i] != '\n' && p[i] != '\r'; ++i)
    if (p[i] == ',') {
      cells.emplace_back(p + start, i - start);
      if (cells.size() == limit) return skipRest(i + 1);
      start = i + 1;
    }
  cells.emplace_back(p + start, i - start);
  return i;
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  std::string_view line;
  while (NextLine(line)) {
    if (IsLeadingSkip(line)) continue;
    line = CSVParse::trimWrapAlpha(line);
    columns_.reserve(CountByte(line, ',') + 1);
    SplitLine(line.data(), line.size(), columns_, std::numeric_limits<std::size_t>::max());
    return;
  }
}

// A line ends at LF, CRLF or a lone CR; the line handed out holds none of them.
bool CsvReader::NextLine(std::string_view& line) {
  if (done_) return false;
  const std::size_t span = FindLineEnd(text_.data() + pos_, text_.size() - pos_);
  line = text_.substr(pos_, span);
  PassLine(span);
  return true;
}

void CsvReader::PassLine(std::size_t span) {
  ++line_;
  const std::size_t end = pos_ + span;
  if (end == text_.size()) {
    done_ = true;
  } else {
    pos_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
  }
}

bool CsvReader::Next(std::vector<std::string_view>& cells, std::size_t& lineNumber, std::size_t maxCells) {
  while (!done_) {
    const char* p = text_.data() + pos_;
    const std::size_t rest = text_.size() - pos_;
    // A blank line, in whatever line ending, is no row; nor is one whose first cell is empty or commented.
    const char first = rest ? *p : '\n';
    if (first == '\n' || first == '\r' || first == ',' || first == '#') {
      PassLine(FindLineEnd(p, rest));
      continue;
    }
    PassLine(SplitLine(p, rest, cells, maxCells));
    if (!cells.empty()) cells.back() = CSVParse::trimWrapAlpha(cells.back());
    lineNumber = line_;
    return true;
  }
  return false;
}

std::size_t CsvReader::CountLineFeeds(std::string_view text) { return CountByte(text, '\n'); }

std::string_view CSVParse::trimWrapAlpha(std::string_view src) {
  if (!src.empty() && src.back() == '\r') src.remove_suffix(1);
  return src;
}

std::vector<std::vector<std::string>> CSVParse::SplitCsvGrid(std::string_view csvText,
                                                             std::vector<std::string>& columns) {
  CsvReader reader(csvText);
  columns.assign(reader.Columns().begin(), reader.Columns().end());
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string_view> cells;
  std::size_t line = 0;
  while (reader.Next(cells, line)) rows.emplace_back(cells.begin(), cells.end());
  return rows;
}
