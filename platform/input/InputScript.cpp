/*
 * Text is turned into a time-ordered list of commands, or into one error and no commands. Each
 * line is trimmed, split into a time, a command word and arguments, and checked against that
 * command's usage before it is stored. The first bad line ends the parse. Load only reads the file
 * and hands its text to Parse, so both report problems the same way.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string Trim(const std::string& s) {
  // The carriage return is trimmed too, so files with Windows line ends parse alike.
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  // strtod sets errno on a range error but does not clear it, so an old value would look like a
  // failure.
  errno = 0;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  // The end check refuses "1.5x"; isfinite refuses "inf" and "nan", which strtod accepts.
  return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

struct LineReader {
  std::istringstream words;
  // Takes the remainder of the line with its inner blanks, so a name such as "Left Door" stays
  // whole.
  std::string rest() {
    std::string r;
    std::getline(words, r);
    return Trim(r);
  }
  bool word(std::string& w) { return static_cast<bool>(words >> w); }
};

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Commands read so far are dropped, so a script with an error never runs in part. lineNo is
  // captured by reference and names the current line.
  auto fail = [&](const std::string& reason) {
    script.error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
    script.commands.clear();
    return script;
  };
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so messages match what an editor shows.
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;

    LineReader r{std::istringstream(line)};
    std::string timeWord, command;
    r.word(timeWord);
    InputCommand c;
    c.file = fileName;
    c.line = lineNo;
    if (!ParseNumber(timeWord, c.time) || c.time < 0) return fail("'" + timeWord + "' is not a time in seconds");
    if (!r.word(command)) return fail("a command must follow the time");

    // Reads exactly these numbers; anything after them is an error.
    auto numbers = [&](std::initializer_list<double*> slots) -> bool {
      // Slots are filled in the order given: "swipe 10 20 30 40 0.5" sets a, b, cc, d and e.
      for (double* slot : slots) {
        std::string w;
        if (!r.word(w) || !ParseNumber(w, *slot)) return false;
      }
      std::string extra;
      if (r.word(extra)) return false;
      return true;
    };
    double a = 0, b = 0, cc = 0, d = 0, e = 0;
    if (command == "tap") {
      if (!numbers({&a, &b})) return fail("usage: <time> tap X Y");
      c.kind = InputCommand::Kind::Tap;
    } else if (command == "tap-object") {
      c.kind = InputCommand::Kind::TapObject;
      c.target = r.rest();
      if (c.target.empty()) return fail("usage: <time> tap-object NAME-OR-PATH");
    } else if (command == "click-ui") {
      c.kind = InputCommand::Kind::ClickUi;
      c.target = r.rest();
      if (c.target.empty()) return fail("usage: <time> click-ui PATH");
    } else if (command == "swipe") {
      if (!numbers({&a, &b, &cc, &d, &e})) return fail("usage: <time> swipe X1 Y1 X2 Y2 SECONDS");
      c.kind = InputCommand::Kind::Swipe;
      c.x2 = static_cast<float>(cc);
      c.y2 = static_cast<float>(d);
      c.duration = e;
    } else if (command == "long-press") {
      if (!numbers({&a, &b, &e})) return fail("usage: <time> long-press X Y SECONDS");
      c.kind = InputCommand::Kind::LongPress;
      c.duration = e;
    } else if (command == "key") {
      c.kind = InputCommand::Kind::Key;
      if (!r.word(c.target)) return fail("usage: <time> key NAME");
      std::string extra;
      if (r.word(extra)) return fail("usage: <time> key NAME");
    } else if (command == "key-down" || command == "key-up") {
      c.kind = command == "key-down" ? InputCommand::Kind::KeyDown : InputCommand::Kind::KeyUp;
      std::string extra;
      if (!r.word(c.target) || r.word(extra)) return fail("usage: <time> " + command + " NAME");
    } else if (command == "touch") {
      std::string fingerWord, phase;
      double f = 0;
      // The finger is checked as a double before the cast, so 1.5 is refused rather than cut to 1.
      // numbers comes last because it must read what follows the phase.
      if (!r.word(fingerWord) || !ParseNumber(fingerWord, f) || f < 0 || f > 9 || f != std::floor(f) || !r.word(phase) ||
          !numbers({&a, &b}))
        return fail("usage: <time> touch FINGER down|move|up X Y (FINGER 0-9)");
      c.kind = InputCommand::Kind::Touch;
      c.finger = static_cast<int>(f);
      if (phase == "down") c.phase = 0;
      else if (phase == "move") c.phase = 1;
      else if (phase == "up") c.phase = 2;
      else return fail("usage: <time> touch FINGER down|move|up X Y (FINGER 0-9)");
    } else if (command == "pinch") {
      if (!numbers({&a, &b, &cc, &e})) return fail("usage: <time> pinch X Y FACTOR SECONDS");
      // Both limits are excluded: exactly 20 is refused.
      if (!(cc > 0.05 && cc < 20)) return fail("the pinch factor must lie between 0.05 and 20");
      c.kind = InputCommand::Kind::Pinch;
      c.factor = static_cast<float>(cc);
      c.duration = e;
    } else {
      return fail("unknown command '" + command + "'");
    }
    // One check serves the kinds that take a duration; the others keep the default 0 and pass.
    if (c.duration < 0) return fail("the duration must not be negative");
    // Commands that name a target leave a and b at 0, so their point is (0, 0).
    c.x = static_cast<float>(a);
    c.y = static_cast<float>(b);
    script.commands.push_back(std::move(c));
  }
  // Lines may stand in any order in the file. The sort is stable so that a key-down and key-up at
  // the same time are not swapped.
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const InputCommand& l, const InputCommand& r) { return l.time < r.time; });
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    InputScript s;
    s.error = path + ": cannot be read";
    return s;
  }
  std::stringstream text;
  // An empty file leaves the text empty, which parses as a good script without commands.
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace engine
