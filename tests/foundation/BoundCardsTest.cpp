// List cards bound once per item object: the same item gives its card again, a new item its own, and
// items the list has disposed are let go of.
#include "foundation/ui/BoundCards.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/UI.h"

namespace {

int binds = 0;

struct Card {
  explicit Card(std::shared_ptr<fgui::GComponent> component) : view(std::move(component)) {
    ++binds;
    title = fgui::Cast<fgui::GTextField>(view->GetChild("Title"));
  }
  std::shared_ptr<fgui::GComponent> view;
  std::shared_ptr<fgui::GTextField> title;
};

std::shared_ptr<fgui::GComponent> Item(const std::string& title) {
  auto item = std::make_shared<fgui::GComponent>();
  auto child = std::make_shared<fgui::GTextField>();
  child->SetName("Title");
  child->SetText(title);
  item->AddChild(child);
  return item;
}

TEST(BoundCards, AnItemIsBoundOnceAndEachItemToItsOwnChildren) {
  binds = 0;
  BoundCards<Card> cards;
  auto a = Item("a"), b = Item("b");
  const Card& first = cards.Of(a);
  EXPECT_EQ(&cards.Of(a), &first);
  EXPECT_EQ(&cards.Of(a), &first);
  EXPECT_EQ(binds, 1);
  EXPECT_EQ(cards.Of(b).title->text(), "b");
  EXPECT_EQ(cards.Of(a).title->text(), "a");
  EXPECT_EQ(binds, 2);
}

TEST(BoundCards, DisposedItemsAreLetGoWhenTheNextItemIsBound) {
  binds = 0;
  BoundCards<Card> cards;
  auto kept = Item("kept");
  auto gone = Item("gone");
  const Card* keptCard = &cards.Of(kept);
  cards.Of(gone);
  std::weak_ptr<fgui::GComponent> watch = gone;
  gone->Dispose();
  gone.reset();
  EXPECT_FALSE(watch.expired());  // held by its card until the cards are next bound
  auto fresh = Item("fresh");
  EXPECT_EQ(cards.Of(fresh).title->text(), "fresh");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(&cards.Of(kept), keptCard);
  EXPECT_EQ(binds, 3);
}

}  // namespace
