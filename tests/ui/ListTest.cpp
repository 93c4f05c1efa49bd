/*
 * Checks how a list fills itself through its renderer, selects items and recycles them.
 * SetNumItems makes or takes back item objects and calls itemRenderer with each index to fill them
 * in. A plain list holds one child per item, while a virtual one holds only enough children to
 * cover the view, so child index and item index differ once it scrolls.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class List : public UiTest {};

TEST_F(List, ItemCountRendersEveryItemAndReusesPooledOnes) {
  auto list = MakeMain()->GetChild("list")->asList();
  std::vector<int> rendered;
  list->itemRenderer = [&](int index, std::shared_ptr<GObject> item) {
    rendered.push_back(index);
    item->asCom()->GetChild("label")->asTextField()->SetText("row " + std::to_string(index));
  };
  list->SetNumItems(3);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->numChildren(), 3);
  EXPECT_EQ(list->GetChildAt(2)->y(), 200);
  // Holding both keeps their addresses from being given to new objects, so the match below proves
  // that they came back from the pool.
  auto second = list->GetChildAt(1), third = list->GetChildAt(2);
  list->SetNumItems(1);
  EXPECT_EQ(list->numChildren(), 1);
  rendered.clear();
  list->SetNumItems(3);
  // All indices are rendered again, including the item that never left the list.
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
  // Returned items come back from the pool instead of being made anew.
  EXPECT_TRUE(list->GetChildAt(1) == third || list->GetChildAt(1) == second);
  EXPECT_EQ(list->GetChildAt(2)->asCom()->GetChild("label")->asTextField()->text(), "row 2");
  list->SetNumItems(0);
  EXPECT_EQ(list->numChildren(), 0);
}

TEST_F(List, VirtualListKeepsItemsInViewAndRefreshes) {
  auto list = MakeMain()->GetChild("list")->asList();  // 300 high, items 100 high
  std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  list->itemRenderer = [&](int index, std::shared_ptr<GObject> item) {
    item->asCom()->GetChild("label")->asTextField()->SetText(names[index]);
  };
  list->SetVirtual();
  list->SetNumItems(10);
  EXPECT_EQ(list->numItems(), 10);
  EXPECT_EQ(list->numChildren(), 4);  // three in view and one partly shown
  auto label = [&](int child) { return list->GetChildAt(child)->asCom()->GetChild("label")->asTextField()->text(); };
  EXPECT_EQ(label(0), "a");
  names[1] = "B";
  // The renderer reads names only when it runs, so the changed entry needs a refresh to show.
  list->RefreshVirtualList();
  EXPECT_EQ(label(1), "B");
  list->ScrollToView(8);
  // Item 8 comes in as the last of the four children, which now stand for items 5 to 8.
  EXPECT_EQ(list->firstVisibleIndex(), 5);
  EXPECT_EQ(label(3), "i");
  EXPECT_EQ(list->ChildIndexToItemIndex(0), 5);
  EXPECT_EQ(list->ItemIndexToChildIndex(1), -1);
  list->SetNumItems(2);
  EXPECT_EQ(list->numChildren(), 2);
  EXPECT_EQ(list->firstVisibleIndex(), 0);
  EXPECT_EQ(label(1), "B");
}

TEST_F(List, ClickingAnItemSelectsItAndRaisesItemClick) {
  auto list = MakeMain()->GetChild("list")->asList();
  list->SetNumItems(3);
  std::shared_ptr<GObject> clicked;
  // any_cast needs the exact type, so a pointer to a derived class in data would throw.
  list->onClickItem.Add([&](EventContext& ctx) { clicked = std::any_cast<std::shared_ptr<GObject>>(ctx.data); });
  Tap(150, 150);  // the background of the second card
  EXPECT_EQ(clicked, list->GetChildAt(1));
  EXPECT_EQ(list->selectedIndex(), 1);
  list->SetSelectionMode(ListSelectionMode::Multiple);
  list->AddSelection(2);
  EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 2}));
  list->ClearSelection();
  EXPECT_EQ(list->selectedIndex(), -1);
  // Points beyond the list's own area do not reach items laid out there.
  list->SetNumItems(5);
  EXPECT_NE(Stage::inst().HitTest({50, 450}), list->GetChildAt(4)->asCom()->GetChild("bg"));
}

TEST_F(List, ItemsFromThePoolAndBackToIt) {
  auto list = MakeMain()->GetChild("list")->asList();
  auto a = list->AddItemFromPool();
  auto b = list->AddItemFromPool("ui://Fix/Btn");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(b->asButton());
  list->RemoveChildrenToPool();
  EXPECT_EQ(list->numChildren(), 0);
  // The pool takes both address forms for the same item, so the button added by name is found by
  // id.
  EXPECT_EQ(list->AddItemFromPool("ui://fix00001b0001"), b);
  EXPECT_EQ(list->AddItemFromPool(), a);
}

TEST_F(List, RendererMayDisposeTheList) {
  auto list = MakeMain()->GetChild("list")->asList();
  int calls = 0;
  list->itemRenderer = [&](int, std::shared_ptr<GObject>) {
    ++calls;
    // The local pointer keeps the object itself alive, but SetNumItems has to notice the disposal
    // and stop after one call, not three.
    list->Dispose();
  };
  list->SetNumItems(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(list->IsDisposed());
}

}  // namespace uitest
