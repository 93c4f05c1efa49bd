// The main-line task button over the real package view.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "foundation/MainLineTaskController.h"
#include "foundation/ui/UiPackageList.h"
#include "headquarters/TaskSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "support/HqWorld.h"

namespace {

// Two goals make up the whole line: the first asks for 10 games and pays 1000, the second asks for
// 5 and pays 1200. A task number of 3 is therefore past the end.
const char* const kLine =
    "TaskID,TaskType,TaskReward,Number,SubTask,TaskText,Guide\n"
    "1,MergeGameCount,1000,10,0,Play ten games,None\n"
    "2,Management,1200,5,0,Upgrade the manager,None\n";

class TaskButton : public HqWorld {
 protected:
  void SetUp() override {
    HqWorld::SetUp();
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets", true));
    Sheets s = RoomSheets();
    s["Task"] = kLine;
    // The five towns get the same sheets, so each has goals of its own and a town counts as
    // finished only by its task number.
    for (const char* town : {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"}) Bind(town, s);
    inside = MakeInterior();
    company = MakeCompany();
    // The task number is also held in the global data, so it is brought into line with the town's
    // before the first frame.
    GlobalDataManager::GlobalData().SetTaskId(Town().taskId);
    Frame();
  }
  void TearDown() override {
    DropUiPackages();  // the first-run sign-in popup goes with the root's children
    HqWorld::TearDown();
  }
  // Adds the controller to a node, binds it to a fresh button view and runs ten frames, so tests
  // start with the button already filled. This overload hides the base class's Make, hence the
  // using-declaration below it.
  MainLineTaskController* Make() {
    auto* c = Make("FUI_Main")->AddComponent<MainLineTaskController>();
    c->Bind(MainLineTask::UI_BtnTask::CreateInstance());
    for (int i = 0; i < 10; ++i) Frame();  // the level runner takes over at its first frame
    return c;
  }
  using HqWorld::Make;
  std::string Progress(MainLineTaskController* c) { return c->RealView()->m_SpeedOfProgress->text(); }
  std::string Text(MainLineTaskController* c) { return c->RealView()->m_text->text(); }
  int Page(MainLineTaskController* c) { return c->RealView()->m_c1->selectedIndex(); }
  void Tap(MainLineTaskController* c) { c->RealView()->view->onClick.Call(); }
  // Moves a town one past the last of the two goals in kLine. A longer sheet would need a larger
  // number here.
  static void FinishLine(const std::string& town) { GlobalDataManager::GetData(town)->taskId = 3; }

  CompanyInside* inside = nullptr;
  Company* company = nullptr;
};

}  // namespace

TEST_F(TaskButton, AGoalInProgressGuidesAndACompleteOneTakesItsReward) {
  // Three of ten games are played before the button exists, so its first text must already read
  // 3/10.
  company->SetMergeGameCount(3);
  MainLineTaskController* c = Make();
  EXPECT_EQ(company->MainlineTask.Get(), TaskSystem::Instance());
  EXPECT_EQ(Progress(c), "[color=#F04237]3/10[/color]");
  EXPECT_EQ(Text(c), "Play ten games");
  EXPECT_EQ(c->RealView()->m_reward->text(), "+1.0K");
  EXPECT_EQ(Page(c), 0);
  const Money gold = company->Gold();
  Tap(c);  // follows the guide: pays nothing
  EXPECT_EQ(company->Gold(), gold);

  company->SetMergeGameCount(10);
  // The test never calls Refresh here: the button has to pick up the new count within a few frames
  // by itself.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Progress(c), "[color=#4cf935]10/10[/color]");
  EXPECT_EQ(Page(c), 1);
  Tap(c);
  // The gain is exactly the first goal's reward of 1000, measured from the gold before both taps,
  // so the earlier tap added nothing.
  EXPECT_EQ(company->Gold(), gold + Money(1000));
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Text(c), "Upgrade the manager");
}

// The button's fields read the colour markup the game sets: the player sees "3/10" in red, not the tags.
TEST_F(TaskButton, ProgressAndTownPointerShowTheirColoursWithoutTheMarkup) {
  company->SetMergeGameCount(3);
  MainLineTaskController* c = Make();
  // Joins the field's runs into one string, with each colour in angle brackets before its text.
  // Markup left unread would stay in the text as square-bracket tags and fail the comparison.
  auto shown = [](const std::shared_ptr<fgui::GTextField>& f) {
    std::string out;
    for (const auto& run : f->runs()) out += run.color.empty() ? run.text : "<" + run.color + ">" + run.text;
    return out;
  };
  EXPECT_EQ(shown(c->RealView()->m_SpeedOfProgress), "<#F04237>3/10");
  for (const char* town : {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"}) GlobalDataManager::GetData(town)->taskId = 1;
  FinishLine("shipin");
  // With the goal cleared, the Refresh below has no task of this town to show and turns to the
  // pointer text.
  TaskSystem::Instance()->currentTask = nullptr;
  c->Refresh();
  EXPECT_EQ(shown(c->RealView()->m_text), "请前往<#F04237>三亚查看任务目标");
}

// The pointer names the first town in the list whose line is still open. With shipin finished that
// is Sanya, shown as 三亚; with nothing finished it is shipin, for which RealName gives an empty
// text, so the name between the colour tags is empty.
TEST_F(TaskButton, AFinishedTownPointsToTheFirstTownWithOpenTasks) {
  struct Case {
    std::vector<std::string> finished;
    std::string name;
  } cases[] = {
      {{"shipin"}, "三亚"},
      {{"shipin", "Sanya"}, "哈尔滨"},  // town-list order, not the unlock order
      {{}, ""},                          // the open line is shipin's
  };
  MainLineTaskController* c = Make();
  for (const auto& cs : cases) {
    // The cases share one button and one set of towns, so the lines are opened again before this
    // case's towns are finished.
    for (const char* town : {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"}) GlobalDataManager::GetData(town)->taskId = 1;
    for (const auto& town : cs.finished) FinishLine(town);
    TaskSystem::Instance()->currentTask = nullptr;  // no goal left in this town
    c->Refresh();
    EXPECT_EQ(Text(c), "请前往[color=#F04237]" + cs.name + "[/color]查看任务目标") << cs.name;
    EXPECT_EQ(Progress(c), "");
    EXPECT_EQ(Page(c), 0);
    EXPECT_TRUE(c->RealView()->m_coin->IsDisposed());
  }
}

// Disposal needs all five towns unlocked: with four the button survives a Refresh, and the fifth
// makes the next one dispose it. Only Shanghai's line is moved past its end here; the other towns'
// task numbers stay as the fixture left them.
TEST_F(TaskButton, EveryTownOpenAndEveryLineDoneDisposesTheButtonForGood) {
  MainLineTaskController* c = Make();
  auto& unlocked = GlobalDataManager::GlobalData().UnlockLevel;
  unlocked = {"shipin", "Sanya", "wulumuqi", "Haerbin"};
  FinishLine("Shanghai");
  c->Refresh();
  EXPECT_FALSE(c->RealView()->view->IsDisposed());  // one town still locked
  unlocked.push_back("Shanghai");
  c->Refresh();
  EXPECT_TRUE(c->RealView()->view->IsDisposed());
  // Opening the line again must not bring the button back, and the frames that follow must cope
  // with a disposed view.
  GlobalDataManager::GetData("Shanghai")->taskId = 1;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(c->RealView()->view->IsDisposed());
}

TEST_F(TaskButton, TheFirstRunSignInOpensOnceAfterTheGuideReachesTheSecondGoal) {
  GlobalData& g = GlobalDataManager::GlobalData();
  // The second guide flag is set before the button is made, which leaves the task number as the
  // one condition still unmet.
  g.IsNewGuide_2 = true;
  engine::LogCapture log;
  MainLineTaskController* c = Make();
  EXPECT_TRUE(g.IsFirstOpenGame);  // still on the first goal
  g.SetTaskId(2);
  // Stops in the frame where the flag drops, so the waiting time below is counted from that
  // moment.
  for (int i = 0; i < 10 && g.IsFirstOpenGame; ++i) Frame();
  EXPECT_FALSE(g.IsFirstOpenGame);
  for (int i = 0; i < 60; ++i) Frame();  // 1.2 s
  EXPECT_EQ(log.Count("sign-in popup"), 0u);
  // Sixty frames of 0.02 s were still too early; these ten bring the wait to 1.4 s, so the popup
  // opens between 1.2 s and 1.4 s after the flag drops.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(log.Count("sign-in popup"), 1u);
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(log.Count("sign-in popup"), 1u);
  (void)c;
}

// shipin and an unknown name both give an empty text rather than the raw key, which is what the
// pointer text above relies on.
TEST_F(TaskButton, TownNames) {
  EXPECT_EQ(MainLineTaskController::RealName("Sanya"), "三亚");
  EXPECT_EQ(MainLineTaskController::RealName("wulumuqi"), "乌鲁木齐");
  EXPECT_EQ(MainLineTaskController::RealName("Haerbin"), "哈尔滨");
  EXPECT_EQ(MainLineTaskController::RealName("Shanghai"), "上海");
  EXPECT_EQ(MainLineTaskController::RealName("shipin"), "");
  EXPECT_EQ(MainLineTaskController::RealName(""), "");
}
#endif
