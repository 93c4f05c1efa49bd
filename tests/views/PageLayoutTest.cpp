// The pages as a player meets them, built from the real packages: a tab button shows its own list
// and hides the other one, and the controls of the mini-game bar and of the online-reward window
// each have a place of their own inside their panel.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ui/UiPackageList.h"
#include "platform/ui/UI.h"

namespace {

const std::string kAssets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";

class PageLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages(kAssets, true));
  }
  void TearDown() override { fgui::UIPackage::RemoveAllPackages(); }
};

std::shared_ptr<fgui::GComponent> Make(const std::string& pkg, const std::string& item) {
  auto obj = fgui::UIPackage::CreateObject(pkg, item);
  return obj ? obj->asCom() : nullptr;
}

// A descendant by a path of child names ("BarBar/BgTime").
std::shared_ptr<fgui::GObject> At(const std::shared_ptr<fgui::GComponent>& root, const std::string& path) {
  std::shared_ptr<fgui::GObject> cur = root;
  std::stringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    auto com = cur ? cur->asCom() : nullptr;
    cur = com ? com->GetChild(name) : nullptr;
  }
  return cur;
}

struct Rect {
  float left, top, right, bottom;
};

Rect Bounds(const fgui::GObject& o) {
  const fgui::Vec2 a = o.LocalToGlobal({0, 0}), b = o.LocalToGlobal({o.width(), o.height()});
  return {a.x, a.y, b.x, b.y};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Show(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

// What a tap at a point of the root (its own space) reaches, and the button it presses, if any.
std::shared_ptr<fgui::GObject> HitAt(const std::shared_ptr<fgui::GComponent>& root, fgui::Vec2 p) {
  return root->HitTest(p);
}

std::shared_ptr<fgui::GButton> ButtonOf(std::shared_ptr<fgui::GObject> hit) {
  for (; hit; hit = hit->parent())
    if (auto b = std::dynamic_pointer_cast<fgui::GButton>(hit)) return b;
  return nullptr;
}

bool Below(std::shared_ptr<fgui::GObject> hit, const std::shared_ptr<fgui::GObject>& ancestor) {
  for (; hit; hit = hit->parent())
    if (hit == ancestor) return true;
  return false;
}

fgui::Vec2 Middle(const fgui::GObject& o) {
  const Rect r = Bounds(o);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Tab {
  const char* lit;   // shown while its page is selected
  const char* dark;  // shown while the other page is
  const char* list;
};

struct TabbedPage {
  const char* item;
  Tab tabs[2];
};

const TabbedPage kTabbedPages[] = {
    {"TownWindowframe",
     {{"BtnHeaderBuildSelect", "BtnHeaderBuildDefault", "BuildSignList"},
      {"BtnHeaderUpgradeSelect", "BtnHeaderUpgradeDefault", "UpgradeList"}}},
    {"CompanyWindowframe",
     {{"BtnInternalOperationSelect", "BtnInternalOperationDefault", "Content"},
      {"BtnSocialInfluenceSelect", "BtnSocialInfluenceDefault", "RestContent"}}},
};

// On page `page`: its list and its lit tab show, the other list and lit tab do not, and a tap in the
// list's area reaches that list.
void ExpectShowing(const std::shared_ptr<fgui::GComponent>& frame, const TabbedPage& t, int page) {
  for (int i = 0; i < 2; ++i) {
    const Tab& tab = t.tabs[i];
    const bool mine = i == page;
    EXPECT_EQ(At(frame, tab.list)->internalVisible(), mine) << tab.list << " on page " << page;
    EXPECT_EQ(At(frame, tab.lit)->internalVisible(), mine) << tab.lit << " on page " << page;
    EXPECT_EQ(At(frame, tab.dark)->internalVisible(), !mine) << tab.dark << " on page " << page;
  }
  const auto shown = At(frame, t.tabs[page].list);
  EXPECT_TRUE(Below(HitAt(frame, Middle(*shown)), shown)) << t.item << ": a tap in the list area on page " << page;
}

TEST_F(PageLayout, ATabTapShowsItsListAndHidesTheOther) {
  for (const auto& t : kTabbedPages) {
    SCOPED_TRACE(t.item);
    auto frame = Make("MainPage", t.item);
    ASSERT_TRUE(frame);
    auto tabs = frame->GetController("c1");
    ASSERT_TRUE(tabs);
    for (const auto& tab : t.tabs)
      for (const char* name : {tab.lit, tab.dark, tab.list}) ASSERT_TRUE(At(frame, name)) << name;
    // The two lists fill the same body, so that either, when shown, has the whole window.
    EXPECT_EQ(Show(Bounds(*At(frame, t.tabs[0].list))), Show(Bounds(*At(frame, t.tabs[1].list))));
    // Each tab's two looks lie in one place, apart from the other tab's.
    for (const auto& tab : t.tabs)
      EXPECT_EQ(Show(Bounds(*At(frame, tab.lit))), Show(Bounds(*At(frame, tab.dark)))) << tab.lit;
    EXPECT_FALSE(Overlap(Bounds(*At(frame, t.tabs[0].lit)), Bounds(*At(frame, t.tabs[1].lit))));

    ASSERT_EQ(tabs->selectedIndex(), 0);
    ExpectShowing(frame, t, 0);
    // The player's taps: the other tab, then back to the first one.
    for (int page : {1, 0}) {
      auto pressed = ButtonOf(HitAt(frame, Middle(*At(frame, t.tabs[page].dark))));
      ASSERT_TRUE(pressed) << "tab " << page;
      EXPECT_EQ(pressed->Name(), t.tabs[page].dark);
      fgui::Stage::inst().DispatchClick(pressed);
      EXPECT_EQ(tabs->selectedIndex(), page);
      ExpectShowing(frame, t, page);
    }
    // The lit tab of the open page changes nothing.
    fgui::Stage::inst().DispatchClick(ButtonOf(HitAt(frame, Middle(*At(frame, t.tabs[0].lit)))));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The task guide presses a tab by path, whichever look shows: both looks choose their page.
    for (int page : {1, 0})
      for (const char* name : {t.tabs[page].lit, t.tabs[page].dark}) {
        tabs->SetSelectedIndex(1 - page);
        std::dynamic_pointer_cast<fgui::GButton>(At(frame, name))->FireClick(false);
        EXPECT_EQ(tabs->selectedIndex(), page) << name;
      }
    frame->Dispose();
  }
}

struct Panel {
  const char* pkg;
  const char* item;
  const char* frame;  // the panel the controls must stay inside; "" is the item itself
  std::vector<std::string> apart;
};

const Panel kPanels[] = {
    {"SyntheticTakeout", "SyntheticInterface", "", {"text", "BtnHelp", "BtnComplete", "BtnColorBomb", "BtnRange"}},
    {"SyntheticTakeout", "BtnColorBomb", "BtnBg", {"ColorBomb", "title", "video", "n4"}},
    {"SyntheticTakeout", "BtnRange", "BtnBg", {"OrdinaryBomb", "title", "video", "n4"}},
    {"OnlineReward",
     "OnlineRewardWindow",
     "frame/Bg",
     {"frame/TextTitle", "frame/closeButton", "frame/Reward", "frame/text", "frame/BarBar/BgTime", "frame/BarBar/BgBar",
      "frame/BarBar/time", "frame/BarBar/n8", "frame/10min", "frame/30min", "frame/50min", "frame/60min",
      "frame/Increase", "frame/GotReward", "frame/BtnText"}},
    {"OnlineReward", "Reward", "", {"BgReward1", "quantity"}},
};

TEST_F(PageLayout, ControlsOfAPanelLieApartInsideIt) {
  for (const auto& p : kPanels) {
    SCOPED_TRACE(std::string(p.pkg) + "/" + p.item);
    auto root = Make(p.pkg, p.item);
    ASSERT_TRUE(root);
    auto frame = *p.frame ? At(root, p.frame) : root;
    ASSERT_TRUE(frame) << p.frame;
    const Rect outer = Bounds(*frame);
    std::vector<Rect> rects;
    for (const auto& name : p.apart) {
      auto obj = At(root, name);
      ASSERT_TRUE(obj) << name;
      rects.push_back(Bounds(*obj));
      EXPECT_TRUE(Inside(rects.back(), outer)) << name << " " << Show(rects.back()) << " leaves " << Show(outer);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j]))
            << p.apart[i] << " " << Show(rects[i]) << " overlaps " << p.apart[j] << " " << Show(rects[j]);
    root->Dispose();
  }
}

// Each of the mini-game bar's buttons is what a tap on its middle presses.
TEST_F(PageLayout, EveryMiniGameButtonTakesATapOnItsMiddle) {
  auto bar = Make("SyntheticTakeout", "SyntheticInterface");
  ASSERT_TRUE(bar);
  for (const char* name : {"BtnHelp", "BtnComplete", "BtnColorBomb", "BtnRange"}) {
    auto button = At(bar, name);
    ASSERT_TRUE(button) << name;
    EXPECT_EQ(ButtonOf(HitAt(bar, Middle(*button))), button) << name;
  }
  bar->Dispose();
}

}  // namespace
