// The game in the window back end under SDL's offscreen video driver: what the last frame shows,
// and the same scripted input ending in the same saves as a headless run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>

#include "platform/IoTestSupport.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef MORVENFOLD_WINDOW
// Taps on the town and a key press, the same for both runs.
const char* kScript =
    "4.0 tap 540 900\n"
    "4.6 tap 300 1200\n"
    "5.0 key Escape\n";

// Runs the game for a few seconds on a fixed frame time; returns its exit code.
int RunGame(const fs::path& data, const fs::path& script, const std::string& extra, double seconds = 6,
            double frame = 0.05) {
  std::string cmd = fmt::format(
      "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 '{}' --assets '{}' --data-dir '{}' --input '{}' "
      "--seconds {} --frame-time {} --seed 7 {} > '{}' 2>&1",
      MORVENFOLD_EXE, MORVENFOLD_SOURCE_DIR "/Assets", data.string(), script.string(), seconds, frame, extra,
      (data / "run.out").string());
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The stamps a save takes from the wall clock differ between any two runs.
std::string WithoutWallClock(std::string text) {
  for (const std::string key : {"\"signIn\":", "\"currentDate\":"}) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      std::size_t begin = at + key.size(), end = begin;
      if (end < text.size() && text[end] == '"') end = text.find('"', end + 1) + 1;
      else
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      text.replace(begin, end - begin, "0");
    }
  }
  // The preference "lastOffline" holds the moment of the exit.
  if (std::size_t at = text.find("\"lastOffline\""); at != std::string::npos) {
    const std::string value = "\"value\": \"";
    if (std::size_t begin = text.find(value, at); begin != std::string::npos) {
      begin += value.size();
      text.replace(begin, text.find('"', begin) - begin, "0");
    }
  }
  return text;
}

// Every file the run left in the data folder except its log, output and screenshot, by relative path.
std::map<std::string, std::string> Saves(const fs::path& data) {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    std::string name = fs::relative(e.path(), data).string();
    if (name == "morvenfold.log" || name == "run.out" || name == "shot.png") continue;
    out[name] = WithoutWallClock(iotest::ReadFile(e.path()));
  }
  return out;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

bool LoadPng(const fs::path& file, Picture& out) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.pixels.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.pixels[static_cast<std::size_t>(y) * s->w], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
  SDL_FreeSurface(s);
  return true;
}

// Distinct colours in a band of the canvas (fractions of its height) and the share of the commonest.
struct Band {
  std::size_t colours = 0;
  double commonest = 0;
};
Band Look(const Picture& p, double top, double bottom, double left = 0, double right = 1) {
  // The canvas keeps its 9:16 aspect inside the window; the bars are outside it.
  int cw = std::min(p.w, p.h * 1080 / 1920), ch = cw * 1920 / 1080;
  int x0 = (p.w - cw) / 2, y0 = (p.h - ch) / 2;
  std::map<std::uint32_t, std::size_t> count;
  std::size_t total = 0;
  for (int y = y0 + static_cast<int>(top * ch); y < y0 + static_cast<int>(bottom * ch); ++y)
    for (int x = x0 + static_cast<int>(left * cw); x < x0 + static_cast<int>(right * cw); ++x) {
      ++count[p.At(x, y)];
      ++total;
    }
  Band b;
  b.colours = count.size();
  for (auto& [c, n] : count) b.commonest = std::max(b.commonest, static_cast<double>(n) / static_cast<double>(total));
  return b;
}

// The share of the canvas band's pixels that differ between two pictures of the same size.
double Changed(const Picture& a, const Picture& b, double top, double bottom) {
  if (a.w != b.w || a.h != b.h) return 1;
  std::size_t changed = 0, total = 0;
  for (int y = static_cast<int>(top * a.h); y < static_cast<int>(bottom * a.h); ++y)
    for (int x = 0; x < a.w; ++x, ++total) changed += a.At(x, y) != b.At(x, y);
  return total ? static_cast<double>(changed) / static_cast<double>(total) : 0;
}

// Runs the window from a fresh data folder with the script, and loads its last frame.
Picture Shot(const iotest::TempDir& data, const std::string& script, double seconds) {
  const fs::path file = data.Path() / "input.txt", shot = data.Path() / "shot.png";
  iotest::WriteFile(file, script);
  Picture p;
  // Sixty frames a second, as a player's: the first-run guide types its lines frame by frame.
  EXPECT_EQ(RunGame(data.Path(), file, "--window --screenshot '" + shot.string() + "'", seconds, 1.0 / 60), 0)
      << iotest::ReadFile(data.Path() / "run.out");
  EXPECT_TRUE(LoadPng(shot, p)) << IMG_GetError();
  return p;
}

// The first-run guide's two lines, read away as a new player does.
const char* kPastTheGuide = "2 click-ui DialogBox\n4 click-ui DialogBox\n";
#endif

}  // namespace

TEST(WindowRun, TheTownAndTheTopBarAreDrawnAndTheSavesMatchAHeadlessRun) {
#ifndef MORVENFOLD_WINDOW
  GTEST_SKIP() << "this build has no window back end";
#else
  iotest::TempDir window, headless, scripts;
  const fs::path script = scripts.Path() / "input.txt";
  iotest::WriteFile(script, kScript);
  const fs::path shot = window.Path() / "shot.png";
  ASSERT_EQ(RunGame(window.Path(), script, "--window --screenshot '" + shot.string() + "'"), 0)
      << iotest::ReadFile(window.Path() / "run.out");
  ASSERT_EQ(RunGame(headless.Path(), script, "--headless"), 0) << iotest::ReadFile(headless.Path() / "run.out");
  const std::string out = iotest::ReadFile(window.Path() / "run.out");
  EXPECT_NE(out.find("Window: 1080 x 1920 canvas"), std::string::npos) << out;

  Picture p;
  ASSERT_TRUE(LoadPng(shot, p)) << IMG_GetError();
  ASSERT_GT(p.w, 0);
  // The town fills the middle of the canvas with many shades, not one flat colour.
  Band town = Look(p, 0.3, 0.7);
  EXPECT_GT(town.colours, 20u);
  EXPECT_LT(town.commonest, 0.6);
  // The top bar is drawn over the sky: a good part of the band is not the background.
  Band bar = Look(p, 0.0, 0.08);
  EXPECT_GE(bar.colours, 2u);
  EXPECT_LT(bar.commonest, 0.8);
  // The gold amount's text (270..400 x 156..202 of the canvas): smoothed glyph edges in many shades.
  Band gold = Look(p, 156.0 / 1920, 202.0 / 1920, 270.0 / 1080, 400.0 / 1080);
  EXPECT_GE(gold.colours, 8u);
  EXPECT_LT(gold.commonest, 0.95);

  auto a = Saves(window.Path()), b = Saves(headless.Path());
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
#endif
}

TEST(WindowRun, APopupOpenedByATapAndAPageOpenedByAClickAtItsButtonAreDrawn) {
#ifndef MORVENFOLD_WINDOW
  GTEST_SKIP() << "this build has no window back end";
#else
  iotest::TempDir plain, popup, click;
  const Picture base = Shot(plain, kPastTheGuide, 7.5);
  // A tap on the first branch opens its building popup over the middle of the screen.
  const Picture withPopup = Shot(popup, std::string(kPastTheGuide) + "6 tap-object 区域1\n", 7.5);
  // The rider page's tab button sits at (40, 1620) to (280, 1716) from the top of the canvas: the
  // mouse's finger pressed and lifted on its middle, as the window gives a click.
  const Picture withPage =
      Shot(click, std::string(kPastTheGuide) + "6 touch 0 down 160 252\n6.1 touch 0 up 160 252\n", 7.5);
  ASSERT_GT(base.w, 0);
  EXPECT_GT(Changed(base, withPopup, 0.38, 0.58), 0.03);
  EXPECT_GT(Changed(base, withPage, 0.2, 0.8), 0.02);
  // The rider page is page 1 of the main widget: the press reached the button.
  const std::string log = iotest::ReadFile(click.Path() / "run.out");
  EXPECT_NE(log.find("Main screen: page 1 opened"), std::string::npos) << log;
#endif
}

TEST(WindowRun, TheGuidesLongLineWrapsInsideItsBox) {
#ifndef MORVENFOLD_WINDOW
  GTEST_SKIP() << "this build has no window back end";
#else
  iotest::TempDir data;
  // The greeting is being typed: by now it is longer than its box is wide.
  const Picture p = Shot(data, "9 key Escape\n", 4.5);
  ASSERT_GT(p.w, 0);
  const int cw = std::min(p.w, p.h * 1080 / 1920), ch = cw * 1920 / 1080, x0 = (p.w - cw) / 2, y0 = (p.h - ch) / 2;
  auto px = [&](double canvasX) { return x0 + static_cast<int>(canvasX * cw / 1080); };
  auto py = [&](double canvasY) { return y0 + static_cast<int>(canvasY * ch / 1920); };
  auto white = [&](int x, int y) {
    std::uint32_t c = p.At(x, y);
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&c);
    return b[0] > 235 && b[1] > 235 && b[2] > 235;
  };
  // The text's box: 704 pixels from x 188, its top at y 888 of the canvas; the rows of its band.
  const int left = px(188), right = px(892), top = py(860), bottom = py(1060);
  std::size_t inside = 0, outside = 0;
  std::vector<bool> inkRows;
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < p.w; ++x) {
      if (!white(x, y)) continue;
      if (x >= left - 1 && x <= right + 1) {
        ++inside;
        ink = true;
      } else {
        ++outside;
      }
    }
    inkRows.push_back(ink);
  }
  EXPECT_GT(inside, 200u);
  EXPECT_EQ(outside, 0u);
  // Lines are bands of rows with ink, with blank rows between them.
  int lines = 0;
  for (std::size_t i = 0; i < inkRows.size(); ++i) lines += inkRows[i] && (i == 0 || !inkRows[i - 1]);
  EXPECT_GE(lines, 2) << "the text is on one line";
#endif
}
