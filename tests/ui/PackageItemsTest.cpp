/*
 * Parses a small package from JSON, builds its root component and checks that a list receives its
 * placed items in order, whichever address form names them, and that clicking a linked button
 * turns the parent's controller to the linked page.
 */
#include <gtest/gtest.h>

#include "platform/ui/UI.h"

namespace {

// A list with hand-placed items and a switch button tied to a page of its parent's controller.
fgui::PackageDesc Fixture() {
  auto parsed = fgui::ParsePackage(R"({"id":"pk000001","name":"PkItems","items":[
    {"id":"a1","name":"Card","type":"component","width":10,"height":10},
    {"id":"a2","name":"Other","type":"component","width":10,"height":10},
    {"id":"b1","name":"Btn","type":"component","extension":"Button","width":50,"height":20},
    {"id":"c1","name":"Root","type":"component","width":500,"height":500,
     "controllers":[{"name":"c1","pages":["Town","HR","Company"]}],
     "children":[
       {"name":"List","kind":"list","width":100,"height":100,"items":["ui://pk000001a2","ui://PkItems/Card"]},
       {"name":"ToHr","kind":"button","src":"Btn","relatedController":"c1","relatedPage":"1","y":200},
       {"name":"ToCompany","kind":"button","src":"Btn","relatedController":"c1","relatedPage":"Company","y":300}
     ]}]})", "fixture");
  return *parsed.package;
}

}  // namespace

TEST(PackageItems, ListsGetTheirPlacedItemsAndSwitchButtonsSelectTheirPage) {
  auto pkg = fgui::UIPackage::AddPackage(Fixture(), "test/PkItems");
  auto root = fgui::UIPackage::CreateObject("PkItems", "Root")->asCom();
  ASSERT_TRUE(root);
  auto list = fgui::Cast<fgui::GList>(root->GetChild("List"));
  ASSERT_EQ(list->numChildren(), 2);
  EXPECT_EQ(list->GetChildAt(0)->resourceURL(), "ui://pk000001a2");
  // Placed by name as PkItems/Card, but reported by package id and item id.
  EXPECT_EQ(list->GetChildAt(1)->resourceURL(), "ui://pk000001a1");

  auto c1 = root->GetController("c1");
  auto toHr = fgui::Cast<fgui::GButton>(root->GetChild("ToHr"));
  toHr->onClick.Set([] {});  // replacing the listeners keeps the page link
  toHr->FireClick();
  // ToHr gives its page as the index 1, while ToCompany gives a page name that stands at index 2.
  EXPECT_EQ(c1->selectedIndex(), 1);
  fgui::Cast<fgui::GButton>(root->GetChild("ToCompany"))->FireClick();
  EXPECT_EQ(c1->selectedIndex(), 2);
  root->Dispose();
  // The package registry is global and this test has no fixture, so the entry is taken out by
  // hand.
  fgui::UIPackage::RemovePackage("PkItems");
}
