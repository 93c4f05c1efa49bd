// The developer panel as a model, without a level: rows, layout, drawing through the GUI interface
// and the frame-rate counter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "features/PMHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace {

// Records what a pass draws; presses the button with the given caption and edits fields by their text.
class RecordingGui : public PMHelperGui {
public:
  // One drawn control: field is true for a text field and false for a button.
  struct Widget {
    bool field;
    engine::Rect rect;
    std::string text;
  };
  std::vector<Widget> drawn;
  std::string press;
  std::map<std::string, std::string> edits;

  void TextField(const engine::Rect& rect, std::string& text) override {
    // Recorded before the edit, so drawn keeps the text the panel passed in. The edit then goes
    // back to the panel through the reference.
    drawn.push_back({true, rect, text});
    if (auto it = edits.find(text); it != edits.end()) text = it->second;
  }
  bool Button(const engine::Rect& rect, const std::string& caption) override {
    drawn.push_back({false, rect, caption});
    // Presses go by caption alone, so a caption shared by two buttons would press both.
    return caption == press;
  }
};

class PMHelperPanel : public ::testing::Test {
protected:
  // Members are initialised in the order declared: the engine makes the node and the node takes
  // the panel, so this order must stay.
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("SceneObject");
  PMHelper* panel = node->AddComponent<PMHelper>();
};

}  // namespace

TEST_F(PMHelperPanel, RowsStartBelowTheOriginAndStepDownByTheRowHeight) {
  ASSERT_EQ(panel->items.size(), 13u);
  EXPECT_EQ(panel->nLine, 13);
  for (std::size_t i = 0; i < panel->items.size(); ++i) {
    // Row i stands at y = 150 + 50 * i, so the last one, row 12, is at 750.
    EXPECT_EQ(panel->items[i]->spos, engine::Vector2(100, 150 + 50 * static_cast<float>(i))) << i;
    EXPECT_EQ(panel->items[i]->ssize, engine::Vector2(200, 50)) << i;
  }
  // Which parts each row draws, and the first button's caption with the fields' initial texts.
  struct Row {
    std::size_t index;
    bool field1, field2, button2;
    const char* caption;
  };
  const Row rows[] = {
      {0, true, false, false, "改钱12345678900 "},
      {1, true, true, true, "升级品质(0-4)3 数量50"},
      {2, true, true, true, "跟随外卖员品质(0-3)1 第几个1"},
      {3, true, true, true, "设置相机高度10 角度20"},
      {4, false, false, false, "显示和隐藏 UI "},
      {5, false, false, true, "关闭云 "},
      {9, true, false, false, "倍率10 "},
      {12, false, false, false, "隐藏居民楼上的金币 "},
  };
  for (const Row& r : rows) {
    const ViewItem& item = *panel->items[r.index];
    EXPECT_EQ(item.bShow1, r.field1) << r.index;
    EXPECT_EQ(item.bShow2, r.field2) << r.index;
    EXPECT_EQ(item.bShow3, r.button2) << r.index;
    // The caption is built from the button's words and the field texts: "3" and "50" give
    // "升级品质(0-4)3 数量50" in row 1.
    EXPECT_EQ(item.Caption(), r.caption) << r.index;
  }
  EXPECT_EQ(panel->items[1]->buttonStr3, "招聘");
  EXPECT_EQ(panel->items[5]->buttonStr3, "关闭公司");
}

TEST_F(PMHelperPanel, AHiddenPanelDrawsNothingAndAShownOneLaysEachRowOutLeftToRight) {
  RecordingGui gui;
  // bShow has not been touched yet, so this also pins that a new panel starts hidden.
  panel->OnGUI(gui);
  EXPECT_TRUE(gui.drawn.empty());

  panel->bShow = true;
  panel->OnGUI(gui);
  // Row 1: its field (11 characters), then its button 10 further right; row 2: two fields, two buttons.
  ASSERT_GE(gui.drawn.size(), 6u);
  EXPECT_TRUE(gui.drawn[0].field);
  // A width is 15 per character plus 15, so 11 digits give 180. Fields are 25 high, buttons 50.
  EXPECT_EQ(gui.drawn[0].rect, engine::Rect(100, 150, 11 * 15 + 15, 25));
  EXPECT_FALSE(gui.drawn[1].field);
  // The button starts at 100 + 180 + 10 = 290. Its caption "改钱12345678900 " is 2 + 11 + 1 = 14
  // characters; the width counts characters, not UTF-8 bytes, which would be 18.
  EXPECT_EQ(gui.drawn[1].rect, engine::Rect(100 + 180 + 10, 150, 14 * 15 + 15, 50));
  EXPECT_EQ(gui.drawn[2].rect, engine::Rect(100, 200, 30, 25));
  // The second field follows the first without a gap: 100 + 30 = 130. It is 2 * 15 + 15 = 45 wide
  // and ends at 175, where the button's gap of 10 begins.
  EXPECT_EQ(gui.drawn[3].rect, engine::Rect(130, 200, 45, 25));
  EXPECT_EQ(gui.drawn[4].text, "升级品质(0-4)3 数量50");
  EXPECT_EQ(gui.drawn[4].rect.x, 175 + 10);
  EXPECT_EQ(gui.drawn[5].text, "招聘");
  EXPECT_EQ(gui.drawn[5].rect.x, gui.drawn[4].rect.x + gui.drawn[4].rect.width + 10);
  int buttons = 0;
  for (const auto& w : gui.drawn) buttons += !w.field;
  EXPECT_EQ(buttons, 13 + 7) << "every row's first button and the seven second buttons";
}

TEST_F(PMHelperPanel, AButtonHandsTheFieldsAsEditedInTheSamePassToItsCallback) {
  std::vector<std::pair<std::string, std::string>> first, second;
  ViewItem& riders = *panel->items[1];
  // Added with += beside the panel's own handlers, which stay connected; the log check at the end
  // relies on the panel's handler running too.
  riders.OnButtonEvent += [&](const std::string& a, const std::string& b) { first.emplace_back(a, b); };
  riders.OnButtonEvent1 += [&](const std::string& a, const std::string& b) { second.emplace_back(a, b); };
  engine::LogCapture log;
  panel->bShow = true;
  RecordingGui gui;
  // Edits are matched by a field's present text, not by its row: "3" becomes "2" and "50" becomes
  // "7".
  gui.edits = {{"3", "2"}, {"50", "7"}};
  gui.press = "招聘";
  panel->OnGUI(gui);
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(second.size(), 1u);
  // Both new texts arrive in the pass that edited them, so a row has to draw its fields before its
  // buttons and build the event from the edited values.
  EXPECT_EQ(second[0], std::make_pair(std::string("2"), std::string("7")));
  EXPECT_EQ(riders.label, "2");
  EXPECT_EQ(riders.Caption(), "升级品质(0-4)2 数量7");
  // Without a level the row says why it did nothing.
  EXPECT_TRUE(log.Contains("[PM] 招聘失败")) << "no rider manager";
}

TEST_F(PMHelperPanel, TheFrameRateCounterStoresTheRateOfTheLastSecond) {
  ASSERT_TRUE(panel->fpsCounter);
  EXPECT_EQ(panel->fpsCounter.Get(), node->GetComponent<PMFpsCounter>());
  EXPECT_EQ(panel->fpsCounter->fps, "");
  // 52 frames of 0.02 s are 1.04 s, a little over the one second the counter needs before it
  // stores a rate. Fifty frames in a second give "50.00".
  for (int i = 0; i < 52; ++i) engine.Step(0.02f);
  EXPECT_EQ(panel->fpsCounter->fps, "FPS: 50.00");
}
