// Recorded input replays as it was applied: the recorder's lines, fed back through the script
// player, give the same touches and keys in the same frames. Pinches give two fingers that spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/IoTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

// What an input system applied, one line per event with the frame it came in.
struct Journal {
  // The frame number is part of each line, so comparing two journals compares timing as well as
  // content.
  std::vector<std::string> lines;
  SubscriptionId hook;
  InputSystem& input;
  // The handler captures this object and the engine, so a Journal must stay where it was built and
  // end before both the engine and the input system. Declaring it after them ensures that.
  Journal(Engine& engine, InputSystem& in) : input(in) {
    hook = input.Applied.Subscribe([this, &engine](const InputEvent& e) {
      // The time passed is a constant 0, so lines from two runs differ only by frame and event.
      lines.push_back(std::to_string(engine.FrameCount()) + " " + InputRecorder::Line(0, e));
    });
  }
  ~Journal() { input.Applied.Unsubscribe(hook); }
};

}  // namespace

TEST(InputRecord, RecordedInputReplaysInTheSameFrames) {
  iotest::TempDir dir;
  const std::string file = (dir.Path() / "rec.txt").string();
  std::vector<std::string> first;
  {
    Engine engine;
    InputSystem input(engine);
    Journal journal(engine, input);
    InputRecorder recorder(engine, input);
    ASSERT_TRUE(recorder.Open(file));
    // As the window gives them: a drag of the mouse finger, a pinch's two fingers, keys.
    for (int frame = 0; frame < 12; ++frame) {
      if (frame == 2) input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Began, {100, 200}));
      if (frame == 3) input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Moved, {150.5f, 260.25f}));
      if (frame == 5) input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Ended, {150.5f, 260.25f}));
      if (frame == 6) {
        input.Enqueue(InputEvent::MakeTouch(1, TouchPhase::Began, {400, 900}));
        input.Enqueue(InputEvent::MakeTouch(2, TouchPhase::Began, {640, 900}));
        input.Enqueue(InputEvent::MakeKey("H", true));
        input.Enqueue(InputEvent::MakeWheel({0, 1}));  // not a script's: left out
      }
      if (frame == 7) input.Enqueue(InputEvent::MakeKey("H", false));
      if (frame == 8) {
        input.Enqueue(InputEvent::MakeTouch(1, TouchPhase::Ended, {380, 900}));
        input.Enqueue(InputEvent::MakeTouch(2, TouchPhase::Ended, {660, 900}));
      }
      // The replay below uses the same step length and number of frames, so recorded times fall
      // into the same frames again.
      engine.Step(0.05f);
    }
    first = journal.lines;
  }
  InputScript script = InputScript::Load(file);
  ASSERT_TRUE(script.Ok()) << script.error;
  // Three events of finger 0, two presses and two releases of the pinch fingers, and H down and up
  // make nine.
  EXPECT_EQ(script.commands.size(), 9u);  // the wheel is left out
  Engine engine;
  InputSystem input(engine);
  Journal journal(engine, input);
  InputScriptPlayer player(engine, input, std::move(script));
  for (int frame = 0; frame < 12; ++frame) engine.Step(0.05f);
  EXPECT_TRUE(player.Finished());
  // The recorder has no text for the wheel, so its journal line is just the frame number and a
  // space. The replay never gets that event, so the line has to go before the two are compared.
  first.erase(std::remove_if(first.begin(), first.end(), [](const std::string& l) { return l.back() == ' '; }), first.end());
  EXPECT_EQ(journal.lines, first);
}

TEST(InputRecord, APinchSpreadsTwoFingersAboutItsCentre) {
  // Starts at 0.1, centred on (540, 960), and doubles the gap between the fingers over 0.2
  // seconds.
  InputScript script = InputScript::Parse("0.1 pinch 540 960 2 0.2\n", "pinch.txt");
  ASSERT_TRUE(script.Ok()) << script.error;
  Engine engine;
  InputSystem input(engine);
  InputScriptPlayer player(engine, input, std::move(script));
  float firstGap = 0, lastGap = 0;
  int frames = 0;
  for (int i = 0; i < 20; ++i) {
    engine.Step(0.05f);
    // Frames before the press and after the release are skipped, so the first and last gaps are
    // measured with both fingers down.
    if (input.TouchCount() != 2) continue;
    Touch a = input.GetTouch(0), b = input.GetTouch(1);
    // The midpoint must stay on the centre in every frame, so both fingers move equally far in
    // opposite directions.
    EXPECT_FLOAT_EQ((a.position.x + b.position.x) / 2, 540.f);
    EXPECT_FLOAT_EQ(a.position.y, 960.f);
    float gap = std::fabs(a.position.x - b.position.x);
    if (frames++ == 0) firstGap = gap;
    lastGap = gap;
  }
  EXPECT_TRUE(player.Finished());
  EXPECT_GE(frames, 3);
  EXPECT_FLOAT_EQ(lastGap, 2 * firstGap);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputRecord, BadRawLinesAreRefused) {
  // Each line has one fault: an unknown phase, a finger of 12, a missing coordinate, a zero scale,
  // a missing duration, no key name, two key names, and a negative duration.
  for (const char* line : {"1 touch 0 press 1 2\n", "1 touch 12 down 1 2\n", "1 touch 0 down 1\n", "1 pinch 1 2 0 0.3\n",
                           "1 pinch 1 2 2\n", "1 key-down\n", "1 key-up A B\n", "1 pinch 1 2 2 -1\n"}) {
    InputScript s = InputScript::Parse(line, "bad.txt");
    EXPECT_FALSE(s.Ok()) << line;
    // rfind from position 0 tests for a prefix: the message must open with the file name and line.
    EXPECT_EQ(s.error.rfind("bad.txt:1: ", 0), 0u) << s.error;
  }
}
