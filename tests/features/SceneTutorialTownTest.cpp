// The scene tutorial in a booted "shipin": the host with its canvases from the game's templates, a
// sequence of actions over the town run to its end through waits for an object and for taps, and the
// video canvas playing a list of clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/GuideSeq1.h"
#include "features/NGActions.h"
#include "features/NewUserGuideEx.h"
#include "features/SimpleSequence.h"
#include "features/TextType.h"
#include "features/VideoController.h"
#include "foundation/ui/SimpleUI.h"
#include "headquarters/Company.h"
#include "platform/components/Canvas.h"
#include "platform/components/CanvasUI.h"
#include "platform/components/VideoPlayer.h"
#include "platform/core/Log.h"
#include "tests/features/PMTownFixture.h"
#include "town/EasyCamera.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"

namespace {

// Adds the tutorial host and a sequence runner to the world that PMTownFixture boots. A test hands
// its actions to seq with Exec, which starts only the first one, and then steps frames, because
// the runner asks its actions for their status from the engine's step.
class SceneTutorialTown : public PMTownFixture {
protected:
  void SetUp() override {
    PMTownFixture::SetUp();
    // A fatal failure in the base setup only returns from that function, so without this check the
    // lines below would go on with a world that may not have been made.
    if (HasFatalFailure()) return;
    engine::Node* hostNode = world->engine.CreateNode("NewUserGuide");
    host = hostNode->AddComponent<NewUserGuideEx>();
    // The four template paths must be set before the Frame() below, after which the tests expect
    // the host's canvases to exist.
    host->btnEffectPrefab = "Prefabs/Guide/ClickEffect";
    host->dialogPrefab = "Prefabs/Guide/Dialog";
    host->videoPrefab = "Prefabs/Guide/Video";
    host->blockMaskPrefab = "Prefabs/Guide/BlockMask";
    Frame();
    seq = world->engine.CreateNode("Sequence")->AddComponent<SimpleSequence>();
    // Ties the runner to the host made above. The dialogue and click effect tests look for their
    // results on this host's canvases.
    seq->ngInstance = host;
  }
  // One step is a thirtieth of a second, so Frame(30) is about one second and Frame(60) about two.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->engine.Step(1.0f / 30.0f);
  }
  // The older main panel that the dialogue hides and shows: "Canvas/MainUIPanel/HorLayoutGroup".
  engine::Node* MakeMainPanel() {
    engine::Node* canvas = world->engine.CreateNode("Canvas");
    engine::Node* panel = world->engine.CreateNode("MainUIPanel");
    panel->SetParent(canvas);
    engine::Node* row = world->engine.CreateNode("HorLayoutGroup");
    row->SetParent(panel);
    world->engine.CreateNode("Switcher")->SetParent(panel);
    return row;
  }

  // Both pointers belong to nodes of world->engine, so they hold only as long as that world does
  // and stay null if SetUp returns early.
  NewUserGuideEx* host = nullptr;
  SimpleSequence* seq = nullptr;
};

}  // namespace

TEST_F(SceneTutorialTown, TheHostMakesItsHiddenCanvasesAndStartsTheStepOfAFreshTown) {
  // Fatal on purpose: every later check in this test dereferences one of these four nodes or
  // something under them.
  ASSERT_TRUE(host->objEffectParent && host->dialog && host->videoPlayer && host->blockMask);
  struct Case {
    engine::Node* made;
    const char* name;
    int order;
  };
  // The black mask is expected one sorting step below the other two canvases, 3 against 4.
  for (const Case& c : {Case{host->objEffectParent.Get(), "点击特效", 4}, Case{host->dialog.Get(), "对话框", 4},
                        Case{host->blockMask.Get(), "黑幕", 3}}) {
    EXPECT_EQ(c.made->Name(), c.name);
    EXPECT_EQ(c.made->Parent(), host->GetNode());
    auto* canvas = c.made->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas) << c.name;
    EXPECT_EQ(canvas->Mode(), engine::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(canvas->planeDistance, 5);
    EXPECT_EQ(canvas->sortingOrder, c.order) << c.name;
  }
  EXPECT_EQ(host->videoPlayer->Name(), "视频");
  EXPECT_FALSE(host->objEffectParent->ActiveSelf());
  EXPECT_FALSE(host->dialog->ActiveSelf());
  EXPECT_FALSE(host->videoPlayer->ActiveSelf());
  EXPECT_TRUE(host->blockMask->ActiveSelf()) << "a town whose data was never set up is covered";
  EXPECT_TRUE(host->effectBtn && host->effectTrans && host->dilogBtn);
  EXPECT_TRUE(host->_Camera) << "the town camera rig of \"Main Camera\"";
  EXPECT_TRUE(DataManager::Instance()->IsDataInit());
  EXPECT_EQ(company->curGuideIndex(), 0);
  auto* scaler = host->dialog->GetComponent<engine::CanvasScaler>();
  ASSERT_TRUE(scaler);
  EXPECT_FLOAT_EQ(scaler->ScaleFor({540, 960}), 0.5f);
}

TEST_F(SceneTutorialTown, ActionsThatSucceedAtOnceRunInOneFrameAndTheSequenceEnds) {
  // The booted town may already hold money, so the checks compare with the amount read here and
  // not with a fixed sum.
  const Money before = company->Gold();
  auto merge = std::make_shared<NG_SetMergeLimit>();
  merge->mergeLimit = 7;
  // Each of the three actions answers Success at its first question, so a single frame is enough
  // to reach the end of the list.
  seq->Exec({NG_AddMoney::CreateAction(500), merge, std::make_shared<NG_ToNextAction>()});
  Frame();
  EXPECT_TRUE(seq->Ended());
  EXPECT_EQ(company->Gold(), before + Money(500));
  EXPECT_EQ(SceneQuery::Instance()->QueryRestByIndex(1)->mergeUpperLimit, 7);
  // The company's step moves to one past the host's, while the host still holds the step that this
  // sequence was run for.
  EXPECT_EQ(company->curGuideIndex(), host->curGuideIndex + 1);
  // If the money action were asked again in each of these five frames, the gold would be up by
  // 3000 and not by 500.
  Frame(5);
  EXPECT_EQ(company->Gold(), before + Money(500)) << "nothing is asked again";
}

TEST_F(SceneTutorialTown, ASequenceRunsToItsEndThroughWaitsForAnObjectADialogueTapAndAClickEffectTap) {
  // The panel must exist before the dialogue opens, since its row is checked as hidden and later
  // as shown again.
  engine::Node* row = MakeMainPanel();
  const Money before = company->Gold();
  auto appear = std::make_shared<NG_IsObejctActive>();
  appear->PathName = "引导标记";
  // With true the action waits until the named node is active. No such node exists yet, so the
  // sequence is held at this action.
  appear->WatchFlag = true;
  auto talk = std::make_shared<NG_ShowDialogAction>();
  talk->decs = "老板，先点这里";
  auto point = std::make_shared<NG_ShowClickEffect>();
  // The path starts with the name of a root node, so the marker made below has to stay a root and
  // the button its child.
  point->pathname = "引导标记/按钮";
  // With this set, the tap on the effect is also passed to the button found at the path, which
  // targetClicks counts.
  point->IsClickEnable = true;
  auto merge = std::make_shared<NG_SetMergeLimit>();
  merge->mergeLimit = 5;
  seq->Exec({NG_AddMoney::CreateAction(100), appear, talk, point, merge, std::make_shared<NG_ToNextAction>()});
  // The money is paid in the first frame and the wait holds the other nine. Gold up by just 100
  // shows that passed actions are not run again.
  Frame(10);
  EXPECT_EQ(seq->current, appear);
  EXPECT_EQ(company->Gold(), before + Money(100));

  // The object appears: the dialogue opens in that frame and types its line.
  engine::Node* marker = world->engine.CreateNode("引导标记");
  engine::Node* target = world->engine.CreateNode("按钮");
  target->SetParent(marker);
  int targetClicks = 0;
  // The handler refers to a local counter, so this button must not be clicked after the test body
  // has ended.
  target->AddComponent<engine::CanvasButton>()->onClick.Subscribe([&] { ++targetClicks; });
  // One frame covers both steps: the wait succeeds, and the runner goes straight on to start the
  // dialogue.
  Frame();
  EXPECT_EQ(seq->current, talk);
  EXPECT_TRUE(host->dialog->ActiveSelf());
  EXPECT_FALSE(row->ActiveSelf()) << "the main panel's row is hidden under the dialogue";
  auto* typer = host->dialog->GetComponent<TextType>();
  ASSERT_TRUE(typer);
  EXPECT_EQ(typer->content, "老板，先点这里");
  // Two seconds are enough to type all seven characters, so after that only the missing tap holds
  // the action.
  Frame(60);
  EXPECT_EQ(seq->current, talk) << "waits for the tap";
  EXPECT_EQ(typer->decs->text, "老板，先点这里");

  host->dilogBtn->Click();
  // The tap alone does not move the sequence. The next question in this frame ends the dialogue
  // action and starts the click effect.
  Frame();
  EXPECT_EQ(seq->current, point);
  EXPECT_FALSE(host->dialog->ActiveSelf());
  EXPECT_TRUE(row->ActiveSelf());
  EXPECT_TRUE(host->objEffectParent->ActiveSelf());
  EXPECT_EQ(host->effectTrans->Position(), target->Position());
  Frame(30);
  EXPECT_EQ(seq->current, point);

  // The effect hides and the target is clicked within this call, before any frame. The sequence
  // itself moves on only in the Frame() below, where the last three actions finish together.
  host->effectBtn->Click();
  EXPECT_EQ(targetClicks, 1) << "the effect's tap clicks the button under it";
  EXPECT_FALSE(host->objEffectParent->ActiveSelf());
  Frame();
  EXPECT_TRUE(seq->Ended());
  EXPECT_EQ(SceneQuery::Instance()->QueryRestByIndex(1)->mergeUpperLimit, 5);
  EXPECT_EQ(company->curGuideIndex(), host->curGuideIndex + 1);
}

TEST_F(SceneTutorialTown, ALastDialogueShowsTheEndClipForHalfASecondOfRealTimeAfterTheTap) {
  MakeMainPanel();
  auto talk = std::make_shared<NG_ShowDialogAction>();
  talk->decs = "今天就到这里";
  // Marks the closing dialogue, whose action does not end with the tap but holds for a further
  // half second.
  talk->isEnd = true;
  seq->Exec({talk});
  Frame(3);
  host->dilogBtn->Click();
  Frame();
  // One frame is a thirtieth of a second, far short of the half second, so the action must still
  // be running.
  EXPECT_FALSE(seq->Ended());
  // Half a second is 15 steps of this size and 0.6 s is 18, which leaves a few frames to spare.
  world->Run(0.6f, 1.0f / 30.0f);
  EXPECT_TRUE(seq->Ended());
  EXPECT_FALSE(host->dialog->ActiveSelf());
  EXPECT_FALSE(host->videoPlayer->ActiveSelf());
}

TEST_F(SceneTutorialTown, TheVideoCanvasPlaysANamedListOfClipsEachToItsEnd) {
  // The host leaves the video canvas hidden, so the test shows it by hand before asking for clips.
  host->videoPlayer->SetActive(true);
  auto* video = host->videoPlayer->GetComponent<VideoController>();
  ASSERT_TRUE(video && video->switcher);
  EXPECT_EQ(video->switcher->Count(), 6);
  video->V_Seq["Guide"] = {VideoKind::vk_start, VideoKind::vk_end};
  video->PlayGuideVideo("Guide", false);
  EXPECT_TRUE(video->isActive);
  Frame();
  // The enum value serves as the child index, so the order of the switcher's children has to match
  // VideoKind.
  EXPECT_EQ(video->switcher->ActiveIndex(), static_cast<int>(VideoKind::vk_start));
  ASSERT_TRUE(video->vp);
  EXPECT_EQ(video->vp->GetNode()->Name(), "vk_start");
  EXPECT_TRUE(video->vp->IsPlaying());
  // With the frame before it this makes about 1.48 s, just inside the first clip. The 0.2 s that
  // follow pass its end, and 1.1 s more pass the end of the second.
  world->Run(1.45f, 1.0f / 30.0f);
  EXPECT_EQ(video->switcher->ActiveIndex(), static_cast<int>(VideoKind::vk_start)) << "the 1.5 s clip still plays";
  world->Run(0.2f, 1.0f / 30.0f);
  EXPECT_EQ(video->switcher->ActiveIndex(), static_cast<int>(VideoKind::vk_end));
  EXPECT_TRUE(video->isActive);
  world->Run(1.1f, 1.0f / 30.0f);
  EXPECT_FALSE(video->isActive) << "the list ended after the 1 s end clip";
  EXPECT_TRUE(video->vp->IsPaused());
  auto* image = video->vp->GetNode()->GetComponent<engine::CanvasImage>();
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->pixels) << "the clip's frames show in its image";

  // An unknown list plays nothing.
  video->PlayGuideVideo("None", false);
  world->Run(0.2f, 1.0f / 30.0f);
  // The switcher stays on the clip it showed last.
  EXPECT_EQ(video->switcher->ActiveIndex(), static_cast<int>(VideoKind::vk_end));
}

TEST_F(SceneTutorialTown, TheTestComponentAddsItsMoneyOnceAndNothingFollows) {
  const Money before = company->Gold();
  auto* test = world->engine.CreateNode("GuideSeq1")->AddComponent<GuideSeq1>();
  // Ten frames give a repeated payment time to show.
  Frame(10);
  EXPECT_EQ(company->Gold(), before + Money(GuideSeq1::kMoney));
  ASSERT_TRUE(test->sequence);
  EXPECT_TRUE(test->sequence->current) << "the sequence is on no object: no frame asks its action";
}

TEST_F(SceneTutorialTown, ActionsOverTheTownWithMissingObjectsFailOrWaitAndChangeNothing) {
  engine::LogCapture log;
  auto find = std::make_shared<NG_FindGameObject>();
  find->ObjectPathInRoot = "没有这个根/没有这个";
  auto touch = std::make_shared<NG_TouchBuilding>();
  touch->BuildingPath = "Canvas/None";
  auto freeze = std::make_shared<NG_FreezeDeliveryman>();
  struct Case {
    std::shared_ptr<SimpleAction> action;
    TaskStatus expected;
  };
  auto show = std::make_shared<NG_SetObjectActive>();
  show->PathName = "Canvas/稍后";
  show->bActive = true;
  for (const Case& c : {Case{find, TaskStatus::Failure}, Case{touch, TaskStatus::Failure}, Case{freeze, TaskStatus::Failure},
                        Case{show, TaskStatus::Running}}) {
    // The actions are driven by hand here, without Exec, so the test does the runner's part: set
    // the owner, start, then ask.
    c.action->Owner = seq;
    c.action->OnStart();
    EXPECT_EQ(c.action->OnUpdate(), c.expected) << c.action->TypeName();
  }
  EXPECT_GE(log.Count("找不到位置[没有这个根]"), 1u);
  // The object the show action waits for appears hidden: it is found, and waits to be shown.
  engine::Node* canvas = world->engine.CreateNode("Canvas");
  engine::Node* later = world->engine.CreateNode("稍后");
  later->SetParent(canvas);
  later->SetActive(false);
  // The action was started before this node existed, so it has to look the path up again when
  // asked.
  EXPECT_EQ(show->OnUpdate(), TaskStatus::Running);
  later->SetActive(true);
  EXPECT_EQ(show->OnUpdate(), TaskStatus::Success);
}
