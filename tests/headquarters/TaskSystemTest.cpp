/*
 * Runs the main line of goals from a four-row task sheet in a small town. The runner picks the
 * goal for the global task id, the goal reports its progress, and taking a complete goal's reward
 * pays gold and moves both the global id and the town's id to the next row. The fixture copies the
 * town's id to the global one before a test initialises the runner. Tests then change what goals
 * read, such as a room's level, the unlocked towns or the box count, and look at ids, gold and
 * events.
 */
#include <gtest/gtest.h>

#include "headquarters/AmountTask.h"
#include "headquarters/RoomTask.h"
#include "headquarters/TaskFactory.h"
#include "headquarters/TaskSystem.h"
#include "headquarters/UpgradeTask.h"
#include "support/HqWorld.h"

namespace {

// Ids run from 1 to 4 without a gap, because taking a reward steps to the next id. Number is the
// target a goal counts towards, and in the last row SubTask picks branch 3, which this town lacks,
// so that goal stays at 0 of 1.
const char* const kLine =
    "TaskID,TaskType,TaskReward,Number,SubTask,TaskText,Guide\n"
    "1,Management,1000,2,0,Upgrade the manager,RoomUpgrade\n"
    "2,UnlockCity,1200,1,0,Open a town,ScenesPage\n"
    "3,FoodBoxClear,1500,5,0,Pack 5 boxes,MergeGame\n"
    "4,BranchBuildingUpgrade,2000,1,3,Upgrade branch 3,TownManagementUpgrade\n";

class Tasks : public HqWorld {
 protected:
  void SetUp() override {
    HqWorld::SetUp();
    Sheets s = RoomSheets();
    s["Task"] = kLine;
    Bind(s);
    inside = MakeInterior();
    company = MakeCompany();
    // A level load copies the town's id into the global one.
    GlobalDataManager::GlobalData().SetTaskId(Town().taskId);
    Frame();
  }
  void TearDown() override {
    // The hook is static and one test stores a lambda in it that captures a local by reference, so
    // it must be emptied before another test can call it.
    TaskSystem::goldTransition = nullptr;
    HqWorld::TearDown();
  }
  // Init reads the global task id, so a test that wants another starting goal has to set the id
  // before calling this.
  TaskSystem* Runner() {
    TaskSystem* t = TaskSystem::Instance();
    t->Init();
    return t;
  }
  static int GlobalId() { return GlobalDataManager::GlobalData().TaskId(); }
  RoomBase* Management() { return inside->GetRoom(RoomBase::RoomType::Management); }

  CompanyInside* inside = nullptr;
  Company* company = nullptr;
};

}  // namespace

TEST_F(Tasks, ANewGameStartsOnTheFirstGoalAndTheAfterGuideStepChangesNothing) {
  TaskSystem* t = Runner();
  EXPECT_EQ(company->MainlineTask.Get(), t);
  ASSERT_TRUE(t->currentTask);
  EXPECT_EQ(t->currentTask->TaskId, 1);
  EXPECT_EQ(t->currentTask->GuidePaths.size(), 2u);
  t->AfterGuide();
  EXPECT_EQ(t->currentTask->TaskId, 1);
  EXPECT_EQ(GlobalId(), 1);
}

TEST_F(Tasks, BelowTheLineTheAfterGuideStepMovesToTheFirstGoal) {
  // No row has id 0, so the runner starts without a goal, and AfterGuide is what brings in row 1.
  GlobalDataManager::GlobalData().SetTaskId(0);
  TaskSystem* t = Runner();
  EXPECT_FALSE(t->currentTask);
  t->AfterGuide();
  ASSERT_TRUE(t->currentTask);
  EXPECT_EQ(t->currentTask->TaskId, 1);
}

TEST_F(Tasks, AGoalNotCompletePaysNothingAndStays) {
  TaskSystem* t = Runner();
  const Money gold = company->Gold();
  EXPECT_TRUE(t->TakeReward().IsZero());
  EXPECT_EQ(company->Gold(), gold);
  EXPECT_EQ(t->currentTask->TaskId, 1);
}

TEST_F(Tasks, ACompleteGoalPaysThroughTheRewardOperationAndMovesOn) {
  TaskSystem* t = Runner();
  int transitions = 0;
  TaskSystem::goldTransition = [&] { ++transitions; };
  // Row 1 asks for level 2 and the room starts at 1, so one raise completes the goal.
  Management()->SetLevel(2);
  const Money gold = company->Gold();
  EXPECT_EQ(t->TakeReward(), Money(1000));
  EXPECT_EQ(company->Gold(), gold + Money(1000));
  EXPECT_EQ(transitions, 1);
  ASSERT_TRUE(t->currentTask);
  EXPECT_EQ(t->currentTask->TaskId, 2);
  EXPECT_EQ(GlobalId(), 2);
  EXPECT_EQ(Town().taskId, 2);
}

TEST_F(Tasks, WithoutTheTopBarTheRewardIsStillPaid) {
  TaskSystem* t = Runner();
  Management()->SetLevel(2);
  const Money gold = company->Gold();
  EXPECT_EQ(t->TakeReward(), Money(1000));
  EXPECT_EQ(company->Gold(), gold + Money(1000));
}

TEST_F(Tasks, ProgressOfEachKind) {
  TaskSystem* t = Runner();
  // The query's result is dereferenced unchecked, so the id must be one the sheet holds, 1 to 4.
  auto row = [&](int id) { return *Town().DataTablesHelper().QueryTaskRowById(id); };
  auto unlock = TaskFactory::Make(row(2));
  ASSERT_TRUE(dynamic_cast<AmountTask*>(unlock.get()));
  EXPECT_FALSE(unlock->IsAllComplete());
  GlobalDataManager::GlobalData().UnlockLevel.push_back("Sanya");
  EXPECT_TRUE(unlock->IsAllComplete());

  auto boxes = TaskFactory::Make(row(3));
  t->FoodBoxClearCount = 7;
  // Progress is not capped at the target: 7 boxes against 5 reads as 7 of 5 and still counts as
  // complete.
  EXPECT_EQ(boxes->Progress(), std::make_pair(7, 5));
  EXPECT_TRUE(boxes->IsAllComplete());

  // Branch 3 of a town without branches: no branch, progress 0, no failure.
  auto branch = TaskFactory::Make(row(4));
  ASSERT_TRUE(dynamic_cast<UpgradeTask*>(branch.get()));
  EXPECT_EQ(branch->Progress(), std::make_pair(0, 1));
  EXPECT_EQ(branch->ProgressDescription(), std::vector<std::string>{"(0/1)"});

  auto room = TaskFactory::Make(row(1));
  ASSERT_TRUE(dynamic_cast<RoomTask*>(room.get()));
  EXPECT_EQ(room->Progress(), std::make_pair(1, 2));
}

TEST_F(Tasks, TheBoxCountIsClearedByAnyRewardAndTheLastRewardEndsTheLine) {
  TaskSystem* t = Runner();
  Management()->SetLevel(2);
  t->FoodBoxClearCount = 7;
  t->TakeReward();
  // The goal just paid was the room upgrade, yet the boxes are cleared too, so boxes packed before
  // goal 3 begins do not count towards it.
  EXPECT_EQ(t->FoodBoxClearCount, 0);
  GlobalDataManager::GlobalData().UnlockLevel.push_back("Sanya");
  t->TakeReward();
  ASSERT_EQ(t->currentTask->TaskId, 3);
  t->FoodBoxClearCount = 5;
  t->TakeReward();
  ASSERT_EQ(t->currentTask->TaskId, 4);
  EXPECT_TRUE(t->TakeReward().IsZero());  // branch 3 does not exist
  GlobalDataManager::GlobalData().SetTaskId(4);
  Town().taskId = 4;
  // The last goal done by other means: the line ends with the town's id one past its last row.
  t->currentTask = std::make_shared<RoomTask>(*Town().DataTablesHelper().QueryTaskRowById(1));
  t->TakeReward();
  EXPECT_FALSE(t->currentTask);
  EXPECT_EQ(Town().taskId, 5);
  EXPECT_EQ(GlobalId(), 5);
}

TEST_F(Tasks, ACompleteGoalRaisesItsFinishEveryPollUntilTaken) {
  TaskSystem* t = Runner();
  int finishes = 0;
  t->EventFinish.Subscribe([&](TaskSystem*, const TaskSystem::TaskEvent& e) {
    EXPECT_EQ(e.TaskId, 1);
    ++finishes;
  });
  Management()->SetLevel(2);
  // Frames last 0.02 s, so 155 of them make 3.1 s. The finish is raised about once a second, which
  // gives 3, and the extra 0.1 s keeps the third clear of the edge.
  for (int i = 0; i < 155; ++i) Frame();  // 3.1 s
  EXPECT_EQ(finishes, 3);
}

TEST_F(Tasks, AnUnknownTypeMakesNoGoal) {
  TaskRow row{};
  // The cast makes a value the factory has no goal for, and the result is then an empty pointer.
  row.TaskType = static_cast<TaskType>(0x400);
  EXPECT_FALSE(TaskFactory::Make(row));
}

#ifdef MORVENFOLD_UI_VIEWS
#include "foundation/ui/ScreenPanel.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/ui/UI.h"
#include "views/MainPage/UI_MainTabWidget.h"

// The guide clicks through the real main screen; a path that leads nowhere is skipped.
TEST_F(Tasks, TheGuideClicksItsPathsOnTheMainScreenAndSkipsAMissingOne) {
  fgui::UIPackage::ResetReaders();
  ASSERT_TRUE(RegisterUiPackages(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets", true));
  {
    engine::Node* main = CreateUiObject("FUI_Main");
    fgui::UIPanel* panel = AddScreenPanel(main, "MainPage", "MainTabWidget", 2);
    ASSERT_TRUE(panel && panel->ui());
    MainPage::UI_MainTabWidget widget(panel->ui());
    int hr = 0, company = 0;
    widget.m_BtnSwitchHRManagement->view->onClick.Add([&] { ++hr; });
    widget.m_BtnSwitchCompanyMangement->view->onClick.Add([&] { ++company; });
    TaskSystem* t = Runner();
    // The missing path comes first, so the single click on the second shows that the walk goes on
    // after a failed lookup.
    t->currentTask->GuidePaths = {"MainTabWidget/NoSuchButton", "MainTabWidget/BtnSwitchHRManagement"};
    t->TaskGuide();
    EXPECT_EQ(hr, 1);
    t->currentTask->GuidePaths = ITask::dic.at(TaskGuide::RoomUpgrade);
    t->TaskGuide();
    EXPECT_EQ(company, 1);
    // The paths of the last guide are still set, so an unchanged count shows that the guide kind
    // alone stops the clicks.
    t->currentTask->Guide = TaskGuide::None;
    t->TaskGuide();  // not a main-screen guide: nothing
    EXPECT_EQ(company, 1);
  }
  fgui::UIPackage::RemoveAllPackages();
}
#endif
