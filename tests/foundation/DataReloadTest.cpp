// The scripts' data reload: never under a live level, and never at the cost of what is in memory.
#include <gtest/gtest.h>

#include "foundation/RpcInvoke.h"
#include "platform/core/Log.h"
#include "support/HqWorld.h"

namespace {

// Gives each town the same two road rows, so a reload can be checked for the current town and for
// one that is not.
class DataReload : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    for (const auto& town : GlobalDataManager::TownScenes())
      Bind(town, {{"RoadFix", "RoadLevel,RoadSpeedUp,RoadFixMoney,TextDescription\n0,0.5,10,r0\n1,0.5,20,r1\n"}});
  }
  // Looks up the row with RoadFixMoney 20. The pointer leads into the loaded tables, so comparing
  // it later tells whether they were replaced.
  static const RoadFixRow* Row(const std::string& town) {
    return GlobalDataManager::GetData(town)->DataTablesHelper().QueryRoadFixRowByCount(1);
  }
};

}  // namespace

TEST_F(DataReload, IsRefusedWhileALevelIsLive) {
  DataManager* before = GlobalDataManager::GetData("shipin");
  const RoadFixRow* row = Row("shipin");
  std::shared_ptr<RestData> record = Town().GetRestData("区域1");
  record->SetLevel(3);
  engine::LogCapture log;
  RpcInvoke::LoopRunTest();
  EXPECT_TRUE(log.Contains("LoopRunTest"));
  EXPECT_EQ(GlobalDataManager::GetData("shipin"), before);
  EXPECT_EQ(Town().GetRestData("区域1"), record) << "the level's records stay the saved ones";
  // The address is checked before the row is read, as a replaced table would leave the pointer
  // dangling.
  ASSERT_EQ(Row("shipin"), row);
  EXPECT_EQ(row->RoadFixMoney, Money(20));
}

TEST_F(DataReload, WithoutALevelSavesFirstAndKeepsTheLoadedRows) {
  // An empty name means no level is live, which is what lets the reload go ahead here.
  GlobalDataManager::SetCurrentScene("");
  GlobalDataManager::Player()->SetGold(Money(777));  // marks the global save, not written yet
  const RoadFixRow* row = Row("Sanya");
  RpcInvoke::LoopRunTest();
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(777)) << "written before the files were read again";
  ASSERT_EQ(Row("Sanya"), row) << "the preloaded tables are not thrown away";
  EXPECT_EQ(row->RoadFixMoney, Money(20));
}
