// Line breaking of text fields, and fields that wrap and size their height from the package.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/TextLayout.h"

using namespace fgui;

namespace uitest {
namespace {

// Wide characters 10 pixels, any other 5, lines 12 high: widths are easy to count.
class CountingMeasurer : public TextMeasurer {
 public:
  float Width(std::string_view text, const std::string&, int size, int) const override {
    float w = 0;
    for (std::size_t i = 0; i < text.size();) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      w += (n >= 3 ? 10.f : 5.f) * static_cast<float>(size) / 10.f;
      i += n;
    }
    return w;
  }
  float LineHeight(const std::string&, int size) const override { return 1.2f * static_cast<float>(size); }
};

std::vector<TextRun> Plain(const std::string& text) { return {TextRun{text, {}, {}, {}, 0, false, false, false}}; }

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) {
    std::string s;
    for (const auto& p : line.pieces) s += p.image ? "<img>" : p.text;
    out.push_back(s);
  }
  return out;
}

TextLayout Lay(const std::vector<TextRun>& runs, float width, float leading = 0) {
  TextLayoutOptions o;
  o.size = 10;
  o.wrapWidth = width;
  o.leading = leading;
  return LayOutText(runs, o, CountingMeasurer());
}

using L = std::vector<std::string>;

TEST(TextLayout, BreaksWideTextAnywhereAndOtherTextAtSpaces) {
  struct Case {
    std::string text;
    float width;
    L lines;
  };
  const Case cases[] = {
      {"一二三四五六七", 30, L{"一二三", "四五六", "七"}},
      {"一二三四五六七", 0, L{"一二三四五六七"}},                 // no width: one line
      {"aa bb cc", 30, L{"aa bb", "cc"}},                         // the space at the wrap is dropped
      {"aa bb  cc dd", 25, L{"aa bb", "cc dd"}},
      {"abcdefgh", 20, L{"abcd", "efgh"}},                        // a word wider than the line breaks where it must
      {"ab abcdefgh", 20, L{"ab", "abcd", "efgh"}},
      {"一二，三", 20, L{"一", "二，", "三"}},                     // closing punctuation stays with its character
      {"老板go吧", 25, L{"老板", "go吧"}},                         // a Latin word follows wide text as a whole
      {"   一二", 100, L{"   一二"}},                              // an indent at the start is kept
      {"ab\ncd", 100, L{"ab", "cd"}},                             // line feeds always break
      {"ab\r\n\ncd", 0, L{"ab", "", "cd"}},
      {"ab\n", 0, L{"ab", ""}},
      {"一", 5, L{"一"}},                                          // at least one character a line
      {"", 30, L{}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Lay(Plain(c.text), c.width);
    EXPECT_EQ(Lines(layout), c.lines) << '"' << c.text << "\" at " << c.width;
    // Lines fit, but for a lone character wider than the line.
    for (const auto& line : layout.lines) {
      if (c.width > 0) {
        EXPECT_LE(line.width, std::max(c.width, 10.f)) << c.text;
      }
    }
  }
}

TEST(TextLayout, LinesStackWithTheirLeadingAndPiecesKeepTheirRuns) {
  // "ab" in red glued to "cd": one word over two runs moves to the next line whole.
  std::vector<TextRun> runs = Plain("x ");
  runs.push_back(TextRun{"ab", "#ff0000", {}, {}, 0, false, false, false});
  runs.push_back(TextRun{"cd ef", {}, {}, {}, 0, false, false, false});
  const TextLayout layout = Lay(runs, 25, 4);
  ASSERT_EQ(Lines(layout), (L{"x", "abcd", "ef"}));
  const LaidLine& second = layout.lines[1];
  ASSERT_EQ(second.pieces.size(), 2u);
  EXPECT_EQ(second.pieces[0].run, 1u);
  EXPECT_EQ(second.pieces[0].x, 0);
  EXPECT_EQ(second.pieces[1].run, 2u);
  EXPECT_EQ(second.pieces[1].x, 10);
  EXPECT_EQ(second.width, 20);
  // 12 a line, 4 between lines.
  EXPECT_EQ(layout.lines[0].y, 0);
  EXPECT_EQ(second.y, 16);
  EXPECT_EQ(layout.lines[2].y, 32);
  EXPECT_EQ(layout.height, 44);
  EXPECT_EQ(layout.width, 20);
}

TEST(TextLayout, ALargerRunMakesItsLineTallerAndPicturesTakeALineSquare) {
  std::vector<TextRun> runs = Plain("ab");
  runs.push_back(TextRun{"C", {}, {}, {}, 20, false, false, false});
  TextRun picture;
  picture.imageUrl = "ui://Fix/Pic";
  runs.push_back(picture);
  const TextLayout layout = Lay(runs, 0);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].height, 24);
  ASSERT_EQ(layout.lines[0].pieces.size(), 3u);
  EXPECT_EQ(layout.lines[0].pieces[1].width, 10);  // 5 at size 20
  EXPECT_TRUE(layout.lines[0].pieces[2].image);
  EXPECT_EQ(layout.lines[0].pieces[2].width, 12);
}

class TextFields : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetTextMeasurer(std::make_shared<CountingMeasurer>());
  }
  void TearDown() override {
    SetTextMeasurer(nullptr);
    UiTest::TearDown();
  }
};

TEST_F(TextFields, OnlyAFixedWidthMultiLineFieldWrapsAndAHeightSizedOneGrowsWithItsText) {
  auto desc = FixtureDesc();
  auto card = Component("t0001", "Texts", 400, 400);
  auto text = [&](const std::string& name, std::map<std::string, std::string> extra) {
    auto c = Child(name, "text", 0, 0, 30, 20);
    c.text = "一二三四五六七";
    extra["fontSize"] = "10";
    c.extra = std::move(extra);
    card.children.push_back(c);
  };
  text("plain", {});
  text("height", {{"autoSize", "height"}, {"leading", "2"}});
  text("none", {{"autoSize", "none"}});
  text("single", {{"autoSize", "height"}, {"singleLine", "true"}});
  desc.items.push_back(card);
  UIPackage::AddPackage(desc, "Fix");
  auto com = UIPackage::CreateObject("Fix", "Texts")->asCom();
  auto field = [&](const char* name) { return com->GetChild(name)->asTextField(); };

  struct Case {
    const char* name;
    std::size_t lines;
    float height;
  };
  // Three lines of 12 with 2 (the height field) or the default 3 between them.
  for (const Case& c : {Case{"plain", 1, 20}, Case{"height", 3, 40}, Case{"none", 3, 20}, Case{"single", 1, 12}}) {
    auto f = field(c.name);
    EXPECT_EQ(f->layout().lines.size(), c.lines) << c.name;
    EXPECT_EQ(f->height(), c.height) << c.name;
    EXPECT_EQ(f->width(), 30) << c.name;
  }
  // The height follows the text and the width.
  auto grown = field("height");
  grown->SetText("一");
  EXPECT_EQ(grown->height(), 12);
  grown->SetText("一二三四五六七");
  grown->SetWidth(70);
  EXPECT_EQ(grown->layout().lines.size(), 1u);
  EXPECT_EQ(grown->height(), 12);
  grown->SetFontSize(20);
  EXPECT_EQ(grown->layout().lines.size(), 3u);
  EXPECT_EQ(grown->height(), 3 * 24 + 2 * 2);
}

TEST_F(TextFields, ALayoutMeasuredBeforeAnotherMeasurerIsMeasuredAgain) {
  GTextField f;
  f.SetAutoSize(AutoSizeType::None);
  f.SetSize(30, 20);
  f.SetFontSize(10);
  f.SetText("aaaa aaaa");
  EXPECT_EQ(f.layout().lines.size(), 2u);
  // The estimate makes a Latin character 5.5 wide at size 10: "aaaa" still fits, the pair does not.
  SetTextMeasurer(nullptr);
  EXPECT_EQ(f.layout().lines.size(), 2u);
  EXPECT_FLOAT_EQ(f.layout().lines[0].width, 22);
}

}  // namespace
}  // namespace uitest
