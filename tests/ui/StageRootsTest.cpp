// The stage's roots: shown and hidden, re-sorted, removed, and roots whose component is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Stage.h"
#include "platform/ui/UI.h"

namespace {

using fgui::GComponent;
using fgui::Stage;

std::vector<GComponent*> Drawn() {
  std::vector<GComponent*> out;
  for (const auto& r : Stage::inst().RootsInDrawOrder()) out.push_back(r.root.get());
  return out;
}

class StageRoots : public ::testing::Test {
 protected:
  void SetUp() override { Stage::inst().Reset(); }
  void TearDown() override { Stage::inst().Reset(); }
  std::shared_ptr<GComponent> a = std::make_shared<GComponent>(), b = std::make_shared<GComponent>(),
                              c = std::make_shared<GComponent>();
};

TEST_F(StageRoots, EachCallReachesItsOwnRootOnly) {
  Stage& stage = Stage::inst();
  stage.AddRoot(a, 0);
  stage.AddRoot(b, 0);
  stage.AddRoot(c, 5);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get(), b.get(), c.get()}));
  stage.SetRootShown(b, false);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get(), c.get()}));
  stage.SetRootShown(b, true);
  stage.SetRootSortingOrder(a, 9);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{b.get(), c.get(), a.get()}));
  stage.RemoveRoot(c);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{b.get(), a.get()}));
  // Added again: the newest of its order, drawn over the older.
  stage.AddRoot(b, 9);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get(), b.get()}));
  stage.SetRootShown(nullptr, false);  // no root: nothing changes
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get(), b.get()}));
}

TEST_F(StageRoots, ARootWhoseComponentIsGoneIsNeitherDrawnNorFound) {
  Stage& stage = Stage::inst();
  stage.AddRoot(a, 0);
  stage.AddRoot(b, 0);
  b.reset();
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get()}));
  // A new component may come to sit where the old one was: it is not that root.
  auto other = std::make_shared<GComponent>();
  stage.SetRootShown(other, false);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get()}));
  stage.AddRoot(other, 0);
  EXPECT_EQ(Drawn(), (std::vector<GComponent*>{a.get(), other.get()}));
}

}  // namespace
