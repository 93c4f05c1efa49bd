// Which back end a run gets: the window when asked or when a display is there, else headless with
// one line; a window that was asked for and cannot open fails the start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/IoTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Kept by the fixture rather than the fake, so the numbers can still be read after the application
// has destroyed its back end.
struct Counts {
  int opened = 0, pumped = 0, drawn = 0, presented = 0, closed = 0;
};

// A back end that records the calls and opens only when told to.
class FakeDisplay : public DisplayBackend {
public:
  FakeDisplay(Counts& c, bool opens) : c_(c), opens_(opens) {}
  bool Open(int, int, std::string& error) override {
    if (!opens_) error = "no screen here";
    // Adds 1 for a successful open and 0 for a refused one, so opened counts windows, not
    // attempts.
    c_.opened += opens_;
    return opens_;
  }
  // True for the first 999 calls and false from the 1000th, far beyond the 5 frames these runs
  // last.
  bool PumpEvents(InputSystem&) override { return ++c_.pumped < 1000; }
  void DrawFrame(Engine&) override { ++c_.drawn; }
  void Present() override { ++c_.presented; }
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  // Fails on each call, which gives the screenshot test its error without a real window.
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "read back failed";
    return false;
  }
  void Close() override { ++c_.closed; }

private:
  Counts& c_;
  bool opens_;
};

struct Outcome {
  int code = -1;
  std::vector<std::string> lines;
  bool Said(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

class DisplayChoice : public ::testing::Test {
protected:
  // Neither headless nor window is set, so the choice is left to the environment and the factory.
  // 0.1 s of 0.02 s frames makes 5 frames.
  Settings Base() const {
    Settings s;
    s.seconds = 0.1;
    s.frameTime = 0.02;
    s.dataDir = data.Str();
    s.assets = assets.Str();
    return s;
  }
  Outcome Run(const Settings& s, bool withFactory, bool opens) {
    Outcome o;
    LogCapture capture;
    {
      Application app(s);
      // Without a factory the member stays unset, which stands for a build that has no window back
      // end. The lambda refers to counts and opens, both of which outlive the application.
      if (withFactory) app.WindowFactory = [&] { return std::make_unique<FakeDisplay>(counts, opens); };
      o.code = app.Run();
    }
    Log::SetFile("");
    for (auto& l : capture.Lines()) o.lines.push_back(l.text);
    return o;
  }
  // The display the environment names, set for one test and put back after.
  void SetDisplay(const char* value) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      // The value is copied into a string before unsetenv, which may invalidate the pointer getenv
      // returned.
      if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
      // All three names are cleared even when only DISPLAY is set below, so the desktop the tests
      // run on cannot decide a case.
      unsetenv(name);
    }
    if (value) setenv("DISPLAY", value, 1);
  }
  ~DisplayChoice() override {
    unsetenv("DISPLAY");
    for (auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  }
  iotest::TempDir data, assets;
  Counts counts;
  std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace

TEST_F(DisplayChoice, WithADisplayTheWindowOpensDrawsEveryFrameAndCloses) {
  SetDisplay(":0");
  Outcome o = Run(Base(), true, true);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(counts.opened, 1);
  EXPECT_EQ(counts.pumped, 5);  // 0.1 s of 0.02 s frames
  EXPECT_EQ(counts.drawn, 5);
  EXPECT_EQ(counts.presented, 5);
  EXPECT_EQ(counts.closed, 1);
}

TEST_F(DisplayChoice, FallsBackToHeadlessWithOneLineUnlessTheWindowWasAskedFor) {
  struct Case {
    const char* display;
    bool factory, opens, window;
    int code;
    const char* line;
  };
  // In the first row the fake would open, so only the missing display stops it. The first three
  // rows fall back and exit with 0; the last two set window, so the same obstacles end the run
  // with 2.
  const Case cases[] = {
      {nullptr, true, true, false, 0, "No display to open a window on: running headless"},
      {":0", false, true, false, 0, "No window back end in this build: running headless"},
      {":0", true, false, false, 0, "The window cannot be opened (no screen here): running headless"},
      {":0", true, false, true, 2, "the window cannot be opened: no screen here"},
      {":0", false, true, true, 2, "--window: this build has no window back end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The rows share one fixture, so counts left by one would carry into the next.
    counts = {};
    SetDisplay(c.display);
    Settings s = Base();
    s.window = c.window;
    Outcome o = Run(s, c.factory, c.opens);
    EXPECT_EQ(o.code, c.code);
    EXPECT_TRUE(o.Said(c.line));
    // Holds for all five rows, as a run that falls back or fails to start never draws through the
    // fake.
    EXPECT_EQ(counts.drawn, 0);
  }
}

TEST_F(DisplayChoice, HeadlessNeverAsksForAWindowAndAFailedScreenshotFailsTheRun) {
  SetDisplay(":0");
  Settings s = Base();
  s.headless = true;
  Outcome o = Run(s, true, true);
  EXPECT_EQ(o.code, 0);
  // The fake was ready to open and a display was named, so the headless setting alone kept the
  // window away.
  EXPECT_EQ(counts.opened, 0);

  // Fresh settings drop the headless flag, so this run does open the window.
  s = Base();
  s.screenshot = (data.Path() / "shot.png").string();
  o = Run(s, true, true);
  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(o.Said("screenshot not written"));
  // The counts were not reset, so this covers both runs: the headless one closed nothing, and the
  // second closed its window once although the screenshot failed.
  EXPECT_EQ(counts.closed, 1);
}
