#include "data/CSVParse.h"

#include <cstring>
#include <string>

namespace {

// A leading line that the header search passes over.
bool IsLeadingSkip(std::string_view line) {
  if (line.empty() || line == "\r") return true;  // an empty first line counts as a comment
  char c = line.front();
  return c == '#' || c == '*' || c == '"';
}

// One pass over the bytes: cells are a few bytes long, shorter than a memchr call is worth.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
  cells.clear();
  const char* data = line.data();
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (data[i] == ',') {
      cells.emplace_back(data + start, i - start);
      start = i + 1;
    }
  cells.emplace_back(data + start, line.size() - start);
}

}  // namespace

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

CsvReader::CsvReader(std::string_view text) : text_(text) {
  std::string_view line;
  while (NextLine(line)) {
    if (IsLeadingSkip(line)) continue;
    SplitCells(CSVParse::trimWrapAlpha(line), columns_);
    return;
  }
}

// A line ends at LF, CRLF or a lone CR; the line handed out holds none of them.
bool CsvReader::NextLine(std::string_view& line) {
  if (done_) return false;
  // The LF by memchr, then a CR before it: find_first_of tests each byte against the set with a call of its own.
  const char* begin = text_.data() + pos_;
  const std::size_t rest = text_.size() - pos_;
  const void* lf = std::memchr(begin, '\n', rest);
  const std::size_t span = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
  const void* cr = std::memchr(begin, '\r', span);
  std::size_t end = cr ? pos_ + static_cast<std::size_t>(static_cast<const char*>(cr) - begin)
                       : lf ? pos_ + span : std::string_view::npos;
  ++line_;
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    done_ = true;
  } else {
    line = text_.substr(pos_, end - pos_);
    pos_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

bool CsvReader::Next(std::vector<std::string_view>& cells, std::size_t& lineNumber) {
  std::string_view line;
  while (NextLine(line)) {
    // A blank line, in whatever line ending, is no row.
    if (line.empty() || line.front() == ',' || line.front() == '#') continue;  // an empty or commented first cell
    SplitCells(line, cells);
    cells.back() = CSVParse::trimWrapAlpha(cells.back());
    lineNumber = line_;
    return true;
  }
  return false;
}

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
