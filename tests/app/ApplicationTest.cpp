/*
 * Runs the whole application headless on a small scene and input script, and judges it by exit
 * code, log lines, log file and the preference left on disk. The fixture writes scene and script
 * to a temporary folder, Base points the settings at them, and Start runs one application and
 * gathers its results. A probe component on the scene's button turns frames, taps and the quit
 * into log text that the tests search or compare.
 */
#include <gtest/gtest.h>

#include <cctype>

#include <fmt/format.h>

#include "platform/IoTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"
#include "platform/device/Random.h"
#include "platform/input/PointerHandler.h"
#include "platform/scene/ComponentRegistry.h"

using namespace engine;

namespace {

// Logs what a run does with input, time and random draws, so two runs can be compared.
class RunProbe : public Component, public PointerHandler {
public:
  std::string label;

protected:
  void Update() override {
    // Draws come from the one global generator and each logged line takes one, so a tap between
    // two of these lines shifts the values drawn after it.
    if (Time::FrameCount() % 10 == 0)
      Log::Info(fmt::format("{} frame {} t={:.3f} r={}", label, Time::FrameCount(), Time::GameTime(),
                            Random::Global().Range(0, 1000000)));
  }
  void OnMouseUpAsButton() override {
    Log::Info(fmt::format("{} tapped at frame {} r={:.6f}", label, Time::FrameCount(), Random::Global().Range(0.0f, 1.0f)));
  }
  // The preference is read back from the data folder once the application is gone, which shows
  // that the quit notification arrived and that its write reached the disk.
  void OnApplicationQuit() override {
    Log::Info(label + " quit");
    Preferences::Global().SetString("lastRun", label);
  }
};

void RegisterProbe() {
  // The static initialiser runs once per process, while the fixture that calls this is built anew
  // for each test.
  static bool once = [] {
    ComponentRegistry::Global().Register<RunProbe>("RunProbe").Field("label", &RunProbe::label);
    return true;
  }();
  (void)once;
}

// The component type "RunProbe" and its field "label" must match the names given in RegisterProbe.
const char* kScene = R"({"format": "morvenfold-scene", "version": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"name": "Button", "transform": {"position": [1, 1, 0]},
   "components": [{"type": "BoxCollider"}, {"type": "RunProbe", "label": "button"}]}
]})";

// Only the two tap-object lines may reach the probe: a test counts exactly two button taps, so the
// tap at 0 0 and the press at 10 10 have to miss it.
const char* kScript =
    "0.1 tap-object Button\n"
    "0.3 tap 0 0\n"
    "0.5 long-press 10 10 0.2\n"
    "0.7 tap-object Button\n";

struct RunResult {
  int code = -1;
  std::vector<std::string> lines;
  std::string logFile;
};

bool IsStartLine(const std::string& line) { return line.find(": run started ") != std::string::npos; }

// "morvenfold <version>: run started YYYY-MM-DD hh:mm:ss +zzzz", checked by shape.
bool LooksLikeStartLine(const std::string& line) {
  const std::string head = "morvenfold ";
  const std::size_t at = line.find(": run started ");
  // The last condition asks for at least one character of version. The head is 11 long: with
  // version 0.1 the marker is found at 14 and passes, with an empty version at 11 and fails.
  if (line.rfind(head, 0) != 0 || at == std::string::npos || at <= head.size()) return false;
  // 14 is the length of ": run started ".
  const std::string stamp = line.substr(at + 14);
  // Here d stands for a digit, s for a plus or minus sign, and other characters for themselves.
  // Only the form counts, so a month 99 would pass.
  const std::string shape = "dddd-dd-dd dd:dd:dd sdddd";
  if (stamp.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = stamp[i];
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c))
                        : shape[i] == 's' ? (c != '+' && c != '-') : c != shape[i])
      return false;
  }
  return true;
}

// A run's log without its wall-clock start line, for comparing two runs.
RunResult WithoutStartLines(RunResult r) {
  std::erase_if(r.lines, IsStartLine);
  std::string kept;
  std::size_t begin = 0;
  while (begin < r.logFile.size()) {
    std::size_t end = r.logFile.find('\n', begin);
    // The newline stays with its line, and a last line without one runs to the end of the text.
    // "a\nb" splits into "a\n" and "b", so dropping a line leaves the others unchanged.
    end = end == std::string::npos ? r.logFile.size() : end + 1;
    std::string line = r.logFile.substr(begin, end - begin);
    if (!IsStartLine(line)) kept += line;
    begin = end;
  }
  r.logFile = kept;
  return r;
}

class AppTest : public ::testing::Test {
protected:
  AppTest() {
    RegisterProbe();
    iotest::WriteFile(assets.Path() / "Scenes/Run.scene", kScene);
    iotest::WriteFile(assets.Path() / "input.txt", kScript);
  }
  Settings Base(const iotest::TempDir& data) const {
    Settings s;
    s.headless = true;
    // One second of 0.02 s frames makes the 50 frames expected in the quit line.
    s.seconds = 1.0;
    s.frameTime = 0.02;
    s.seed = 42;
    s.dataDir = data.Str();
    s.assets = assets.Str();
    s.inputScript = (assets.Path() / "input.txt").string();
    s.scene = "Assets/Scenes/Run";
    return s;
  }
  RunResult Start(const Settings& s) {
    RunResult r;
    // Declared outside the application's block, so lines logged while the application is built or
    // torn down can be captured too.
    LogCapture capture;
    {
      Application app(s);
      r.code = app.Run();
    }
    Log::SetFile("");
    for (auto& l : capture.Lines()) r.lines.push_back(l.text);
    // A second Start on the same data folder returns the text of both runs here, while lines comes
    // from this call's own capture.
    r.logFile = iotest::ReadFile(std::filesystem::path(s.dataDir) / "morvenfold.log");
    return r;
  }
  iotest::TempDir assets;
};

}  // namespace

TEST_F(AppTest, DeterministicRunIsIdenticalTwice) {
  iotest::TempDir d1, d2, d3;
  RunResult a = WithoutStartLines(Start(Base(d1)));
  RunResult b = WithoutStartLines(Start(Base(d2)));
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.logFile, b.logFile);
  // Two empty logs would also compare equal, so the match above needs this check.
  EXPECT_FALSE(a.logFile.empty());
  // The run did something worth comparing: two taps on the button, frames, the quit.
  std::size_t taps = std::count_if(a.lines.begin(), a.lines.end(),
                                   [](const std::string& l) { return l.find("button tapped") != std::string::npos; });
  EXPECT_EQ(taps, 2u);
  EXPECT_NE(std::find(a.lines.begin(), a.lines.end(), "button quit"), a.lines.end());
  EXPECT_NE(std::find(a.lines.begin(), a.lines.end(), "morvenfold: quit after 50 frames"), a.lines.end());

  Settings other = Base(d3);
  other.seed = 43;
  RunResult c = Start(other);
  EXPECT_NE(a.lines, c.lines);  // the seed reaches the draws
}

TEST_F(AppTest, EachRunOfTheLogStartsWithTheVersionAndTheWallClockTime) {
  iotest::TempDir data;
  Start(Base(data));
  RunResult second = Start(Base(data));  // appended to the same log
  ASSERT_EQ(second.code, 0);
  ASSERT_FALSE(second.lines.empty());
  EXPECT_TRUE(IsStartLine(second.lines.front())) << second.lines.front();
  // "morvenfold 0.1: run started 2025-03-01 14:05:09 +0100"
  EXPECT_TRUE(LooksLikeStartLine(second.lines.front())) << second.lines.front();
  // This line was written by the first run, as the second appended to its file.
  EXPECT_TRUE(IsStartLine(second.logFile.substr(0, second.logFile.find('\n')))) << "the log opens with a start line";
  std::size_t starts = 0;
  for (std::size_t at = second.logFile.find(": run started "); at != std::string::npos;
       at = second.logFile.find(": run started ", at + 1))
    ++starts;
  EXPECT_EQ(starts, 2u);
}

TEST_F(AppTest, RunLengthEndsWithQuitNotificationsAndPreferencesWritten) {
  iotest::TempDir data;
  RunResult r = Start(Base(data));
  ASSERT_EQ(r.code, 0);
  Preferences p(data.Path());
  EXPECT_EQ(p.GetString("lastRun"), "button");
}

TEST_F(AppTest, BadInputScriptOrMissingSceneFailsBeforeTheFirstFrame) {
  iotest::TempDir data;
  iotest::WriteFile(data.Path() / "bad.txt", "0.5 tap 1\n");
  Settings s = Base(data);
  s.inputScript = (data.Path() / "bad.txt").string();
  RunResult r = Start(s);
  EXPECT_NE(r.code, 0);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines.back().find("bad.txt:1: usage"), std::string::npos);

  // Fresh settings bring the good script back, leaving the scene name as the only wrong value.
  s = Base(data);
  s.scene = "Assets/Scenes/Nowhere";
  r = Start(s);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.lines.back().find("scene not found: 'Assets/Scenes/Nowhere'"), std::string::npos);
}

TEST_F(AppTest, WithoutSceneOrBootSceneAnEmptyWorldRuns) {
  iotest::TempDir data;
  Settings s = Base(data);
  s.scene.clear();
  // The script goes with the scene, since its tap-object lines name a button that only that scene
  // holds.
  s.inputScript.clear();
  RunResult r = Start(s);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                          [](const std::string& l) { return l.find("Scene loaded") != std::string::npos; }),
            0);
}
