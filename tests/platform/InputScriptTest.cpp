/*
 * Parses input scripts from text and checks the resulting commands or the error. Commands come out
 * sorted by time but keep the line they were read from, so messages can point back into the file.
 * A script with an error holds no commands, so Ok has to be checked before the commands are used.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

using engine::InputCommand;
using engine::InputScript;

TEST(InputScript, ParsesEveryCommand) {
  // The text also holds a comment, a blank line, outer spaces, a Windows line ending, and a name
  // with non-ASCII letters and an inner space.
  const char* text =
      "# a comment\n"
      "\n"
      "0.5 tap 540 960\n"
      "  1 tap-object 区域1Tree/商店/Main Camera  \n"
      "1.5 click-ui MainPage/m_Switch/m_BtnCompany\n"
      "2 swipe 100 200 600 250.5 0.4\r\n"
      "3 long-press 10 20 1.5\n"
      "0.25 key Escape\n";
  InputScript s = InputScript::Parse(text, "run.txt");
  ASSERT_TRUE(s.Ok()) << s.error;
  ASSERT_EQ(s.commands.size(), 6u);
  // In time order.
  EXPECT_EQ(s.commands[0].kind, InputCommand::Kind::Key);
  EXPECT_EQ(s.commands[0].target, "Escape");
  EXPECT_EQ(s.commands[0].line, 8);
  const InputCommand& tap = s.commands[1];
  EXPECT_EQ(tap.kind, InputCommand::Kind::Tap);
  EXPECT_EQ(tap.x, 540.0f);
  EXPECT_EQ(tap.y, 960.0f);
  EXPECT_EQ(s.commands[2].kind, InputCommand::Kind::TapObject);
  // The target runs to the end of the line: outer spaces are trimmed, the inner one is kept.
  EXPECT_EQ(s.commands[2].target, "区域1Tree/商店/Main Camera");
  EXPECT_EQ(s.commands[3].kind, InputCommand::Kind::ClickUi);
  EXPECT_EQ(s.commands[3].target, "MainPage/m_Switch/m_BtnCompany");
  const InputCommand& swipe = s.commands[4];
  EXPECT_EQ(swipe.kind, InputCommand::Kind::Swipe);
  EXPECT_EQ(swipe.x2, 600.0f);
  EXPECT_EQ(swipe.y2, 250.5f);
  EXPECT_DOUBLE_EQ(swipe.duration, 0.4);
  EXPECT_EQ(s.commands[5].kind, InputCommand::Kind::LongPress);
  EXPECT_DOUBLE_EQ(s.commands[5].duration, 1.5);
  EXPECT_EQ(s.commands[5].Where(), "run.txt:7");
}

TEST(InputScript, EqualTimesKeepFileOrder) {
  // The sort must be stable: C moves ahead with time 0, while A, B and D share time 1 and stay as
  // written.
  InputScript s = InputScript::Parse("1 key A\n1 key B\n0 key C\n1 key D\n", "f");
  ASSERT_TRUE(s.Ok());
  std::string order;
  for (auto& c : s.commands) order += c.target;
  EXPECT_EQ(order, "CABD");
}

TEST(InputScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    // Holds only the start of the expected message, so the wording after it may change freely.
    const char* error;
  } cases[] = {
      {"x tap 1 2", "bad.txt:1: 'x' is not a time"},
      {"-1 tap 1 2", "bad.txt:1: '-1' is not a time"},
      {"# ok\n1", "bad.txt:2: a command must follow"},
      {"1 jump 3", "bad.txt:1: unknown command 'jump'"},
      {"1 tap 3", "bad.txt:1: usage: <time> tap X Y"},
      {"1 tap 3 4 5", "bad.txt:1: usage: <time> tap X Y"},
      {"1 tap 3 y", "bad.txt:1: usage: <time> tap X Y"},
      {"1 tap-object", "bad.txt:1: usage: <time> tap-object"},
      {"1 click-ui   ", "bad.txt:1: usage: <time> click-ui"},
      {"1 swipe 1 2 3 4", "bad.txt:1: usage: <time> swipe"},
      {"1 swipe 1 2 3 4 -1", "bad.txt:1: the duration must not be negative"},
      {"1 long-press 1 2", "bad.txt:1: usage: <time> long-press"},
      {"1 key", "bad.txt:1: usage: <time> key NAME"},
      {"1 key A B", "bad.txt:1: usage: <time> key NAME"},
      {"1 tap nan 2", "bad.txt:1: usage: <time> tap X Y"},
      {"1 key A\n\n2 tap 1", "bad.txt:3: usage"},
  };
  for (const auto& c : cases) {
    InputScript s = InputScript::Parse(c.text, "bad.txt");
    EXPECT_FALSE(s.Ok()) << c.text;
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " -> " << s.error;
    // One bad line empties the whole script, even when an earlier line was good, as "1 key A" is
    // in the last case.
    EXPECT_TRUE(s.commands.empty());
  }
}

TEST(InputScript, MissingFileIsAnError) {
  InputScript s = InputScript::Load("/nonexistent/dir/input.txt");
  EXPECT_FALSE(s.Ok());
  // The message must name the path that could not be read.
  EXPECT_NE(s.error.find("/nonexistent/dir/input.txt"), std::string::npos);
}
