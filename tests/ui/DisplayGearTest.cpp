// Children shown only on some pages of their parent's controller, and lists that let taps through
// where they hold no item.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "ui/UiFixture.h"

using namespace fgui;
using uitest::Child;

namespace {

class DisplayGear : public uitest::UiTest {
 protected:
  // "Tabs" (t0001, 1080x1920): c1 with pages home, one, two; "Win" (a Card at 0,0) shown on pages one
  // and two only; "Col" a list 200x600 at 800,0 that is not opaque; "Under" a button below all of it.
  std::shared_ptr<GComponent> MakeTabs(const std::string& pages) {
    auto desc = uitest::FixtureDesc();
    auto tabs = uitest::Component("t0001", "Tabs", 1080, 1920);
    tabs.controllers.push_back({"c1", {"home", "one", "two"}, 0, {}});
    tabs.children.push_back(Child("Under", "button", 0, 0, 1080, 1920, "Btn"));
    auto win = Child("Win", "component", 0, 0, 200, 100, "Card");
    win.extra["gearDisplay"] = R"({"controller":"c1","pages":)" + pages + "}";
    tabs.children.push_back(win);
    auto col = Child("Col", "list", 800, 0, 200, 600);
    col.defaultItem = "ui://fix00001c0001";
    col.extra["opaque"] = "false";
    tabs.children.push_back(col);
    desc.items.push_back(tabs);
    UIPackage::AddPackage(desc, "Fix");
    auto root = UIPackage::CreateObject("Fix", "Tabs")->asCom();
    GRoot::inst()->AddChild(root);
    return root;
  }
};

}  // namespace

TEST_F(DisplayGear, ChildShowsOnlyOnItsPagesAndHitTestsFollow) {
  auto tabs = MakeTabs(R"(["one", 2])");
  auto win = tabs->GetChild("Win");
  auto under = tabs->GetChild("Under");
  auto c1 = tabs->GetController("c1");
  struct Case {
    int page;
    bool shown;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{0, false}}) {
    c1->SetSelectedIndex(c.page);
    EXPECT_EQ(win->internalVisible(), c.shown) << c.page;
    EXPECT_TRUE(win->visible()) << "the gear leaves the object's own flag alone";
    auto hit = Stage::inst().HitTest({50, 50});
    ASSERT_TRUE(hit) << c.page;
    EXPECT_EQ(hit == under, !c.shown) << c.page;
  }
}

TEST_F(DisplayGear, UnknownPageIsReportedAndTheOthersStillCount) {
  engine::LogCapture log;
  auto tabs = MakeTabs(R"(["one", "nine"])");
  EXPECT_TRUE(log.Contains("names a missing page \"nine\""));
  auto c1 = tabs->GetController("c1");
  c1->SetSelectedIndex(1);
  EXPECT_TRUE(tabs->GetChild("Win")->internalVisible());
  c1->SetSelectedIndex(2);
  EXPECT_FALSE(tabs->GetChild("Win")->internalVisible());
}

TEST_F(DisplayGear, ListThatIsNotOpaqueTakesTapsOnlyOnItsItems) {
  auto tabs = MakeTabs("[1]");
  auto list = tabs->GetChild("Col")->asList();
  ASSERT_TRUE(list);
  EXPECT_EQ(Stage::inst().HitTest({850, 300}), tabs->GetChild("Under")) << "an empty list lets the tap through";
  list->SetNumItems(1);  // a 200x100 card at the top of the list
  auto hit = Stage::inst().HitTest({850, 50});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(list->IsAncestorOf(hit));
  EXPECT_EQ(Stage::inst().HitTest({850, 300}), tabs->GetChild("Under"));
}
