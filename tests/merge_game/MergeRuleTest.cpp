// The merge rule of the food groups: which two pieces merge, into what, and what is packed, for the
// caps of the management room's table.
#include <gtest/gtest.h>

#include "merge_game/MergeGameCfg.h"
#include "merge_game/MergeGameItemGroup3D.h"
#include "platform/core/Log.h"
#include "tests/foundation/BootWorld.h"

namespace {

// One row of the table, where self meets other under cap. The two expectations are checked
// separately, as NextItem() is asked even where MergeAble() says no: at cap 4, L3 with L2 is not
// mergeable, yet the level above it is still L4.
struct Case {
  int cap;
  const char* self;
  const char* other;
  bool mergeable;
  const char* made;  // "" for none
};

// The world is a member, so it already stands when SetUp() builds the groups. No test here loads a
// level.
class MergeRule : public ::testing::Test {
protected:
  void SetUp() override { MergeGameCfg::Config::Build(); }
  // The override is static and outlives a test. A cap left behind would leak into the next one,
  // and the last test needs it unset to reach the table.
  void TearDown() override { MergeGameItemGroup3D::capOverride.reset(); }
  BootWorld world{"mergerule"};
};

// "e" an element, "e2" another element, "L2".."L4" the stacks, all of group 1.
std::string Name(const char* key) {
  const std::string k = key;
  if (k == "e") return MergeGameCfg::Config::ElementName(1, 0);
  if (k == "e2") return MergeGameCfg::Config::ElementName(1, 3);
  // The level is the single digit after the letter: "L3" gives '3' - '0' = 3.
  return MergeGameCfg::Config::StackName(1, k[1] - '0');
}

}  // namespace

// The order of the pair matters: at cap 3, L2 with L3 is mergeable and L3 with L2 is not. The
// stack made is one above the higher piece, so at cap 4 an element and L3 give L4. Mergeable with
// nothing made is the case at the cap, such as L3 with L3 at cap 3. A cap of 7 still makes L4 from
// L3.
TEST_F(MergeRule, TwoPiecesBelowTheCapMakeTheStackAboveTheHigherOfThem) {
  const Case cases[] = {
      {2, "e", "e2", true, "L2"},  {2, "e", "L2", true, ""},  {2, "L2", "e", true, ""},   {2, "L2", "L2", true, ""},
      {3, "e", "e", true, "L2"},   {3, "e", "L2", true, "L3"}, {3, "L2", "e", true, "L3"}, {3, "L2", "L2", true, "L3"},
      {3, "L2", "L3", true, ""},   {3, "L3", "L2", false, ""}, {3, "L3", "L3", true, ""},
      {4, "e", "e2", true, "L2"},  {4, "e", "L2", true, "L3"}, {4, "L2", "e", true, "L3"}, {4, "L2", "L2", true, "L3"},
      {4, "L2", "L3", true, "L4"}, {4, "L3", "L2", false, "L4"}, {4, "L3", "L3", true, "L4"}, {4, "L3", "e", true, "L4"},
      {4, "L4", "e", false, ""},   {4, "e", "L4", false, ""},  {4, "L4", "L4", false, ""},
      {7, "L3", "e", true, "L4"},  {0, "L4", "L4", false, ""},
  };
  const auto& group = *MergeGameCfg::Config::group1;
  for (const Case& c : cases) {
    MergeGameItemGroup3D::capOverride = c.cap;
    const std::string self = Name(c.self), other = Name(c.other);
    EXPECT_EQ(group.MergeAble(self, other), c.mergeable) << "cap " << c.cap << ": " << c.self << " + " << c.other;
    const std::string made = *c.made ? Name(c.made) : "";
    EXPECT_EQ(MergeGameItemGroup3D::NameOf(group.NextItem(self, other)), made)
        << "cap " << c.cap << ": " << c.self << " + " << c.other;
  }
}

// Asks NextItem() with one piece, where only its own level and the cap count. At cap 3, L2 leads
// to L3 and L3 to nothing; at cap 9, L4 still leads to nothing because no higher stack exists.
TEST_F(MergeRule, AStackAtTheCapHasNoLevelAbove) {
  const auto& group = *MergeGameCfg::Config::group4;
  const struct {
    int cap;
    const char* name;
    const char* above;
  } cases[] = {{2, "e", "L2"}, {2, "L2", ""}, {3, "L2", "L3"}, {3, "L3", ""}, {4, "L3", "L4"}, {4, "L4", ""}, {9, "L4", ""}};
  for (const auto& c : cases) {
    MergeGameItemGroup3D::capOverride = c.cap;
    const std::string key = c.name;
    const std::string name = key == "e" ? MergeGameCfg::Config::ElementName(4, 2) : MergeGameCfg::Config::StackName(4, key[1] - '0');
    const std::string above = *c.above ? MergeGameCfg::Config::StackName(4, c.above[1] - '0') : "";
    EXPECT_EQ(MergeGameItemGroup3D::NameOf(group.NextItem(name)), above) << c.cap << " " << c.name;
  }
}

TEST_F(MergeRule, PiecesOfDifferentGroupsNeverMerge) {
  MergeGameItemGroup3D::capOverride = 4;
  const auto& one = *MergeGameCfg::Config::group1;
  for (int g = 2; g <= 7; ++g) {
    // Under cap 4 both stacks of group 1 could still grow, so only the foreign group can be the
    // reason for a refusal.
    for (const std::string& other : {MergeGameCfg::Config::ElementName(g, 0), MergeGameCfg::Config::StackName(g, 2),
                                     MergeGameCfg::Config::StackName(g, 3)}) {
      EXPECT_FALSE(one.MergeAble(MergeGameCfg::Config::StackName(1, 2), other)) << other;
      EXPECT_FALSE(one.MergeAble(MergeGameCfg::Config::StackName(1, 3), other)) << other;
    }
  }
  // Only six groups spawn; the seventh is built too.
  ASSERT_EQ(MergeGameCfg::Config::cfg.size(), 6u);
  // The size check above is fatal, so index 5 is valid here.
  EXPECT_EQ(MergeGameCfg::Config::cfg[5], MergeGameCfg::Config::group6);
  ASSERT_TRUE(MergeGameCfg::Config::group7);
  EXPECT_EQ(MergeGameItemGroup3D::NameOf(MergeGameCfg::Config::group7->Level4), "4layers1_g");
}

TEST_F(MergeRule, AMissingTableRowIsLoggedAndActsAsCapFour) {
  // No level is loaded: no management room and no tables.
  engine::LogCapture capture;
  EXPECT_EQ(MergeGameItemGroup3D::Cap(), 4);
  bool logged = false;
  // The capture was set up before Cap() ran, so the message is among its lines. One matching line
  // is enough, whatever else was logged.
  for (const auto& l : capture.Lines()) logged |= l.text.find("no SynthesisFoodNumber row") != std::string::npos;
  EXPECT_TRUE(logged);
}
