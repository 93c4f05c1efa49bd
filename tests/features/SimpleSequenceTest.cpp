// The tutorial sequence runner without a town: how far one frame goes, actions that wait, fail or
// answer Inactive, the host's path lookup and the typing effect's timing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/NGActions.h"
#include "features/NewUserGuideEx.h"
#include "features/SimpleSequence.h"
#include "features/TextType.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace {

// Answers its statuses one per question, then the last one for ever; counts starts and questions.
class Probe : public SimpleActionOf<Probe> {
public:
  // The list needs at least one status, because OnUpdate takes size() - 1 as its last index.
  explicit Probe(std::vector<TaskStatus> s) : statuses(std::move(s)) {}
  std::vector<TaskStatus> statuses;
  int starts = 0, asked = 0;
  void OnStart() override { ++starts; }
  TaskStatus OnUpdate() override {
    // Stays on the last entry once the list is used up: with {Running, Success} the questions 0, 1
    // and 2 read the entries 0, 1 and 1.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(asked), statuses.size() - 1);
    ++asked;
    return statuses[i];
  }
};

std::shared_ptr<Probe> Answering(std::vector<TaskStatus> s) { return std::make_shared<Probe>(std::move(s)); }

// A bare engine with one node that carries the runner, so the only actions at work are those a
// test hands to Exec.
class SequenceRunner : public ::testing::Test {
protected:
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 30.0f);
  }
  // The order of these three members matters. They are initialised as declared, and node needs the
  // engine just as seq needs the node.
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("Sequence");
  SimpleSequence* seq = node->AddComponent<SimpleSequence>();
};

using S = TaskStatus;

}  // namespace

TEST_F(SequenceRunner, OneFrameGoesThroughEverySuccessAndStopsAtTheFirstRunning) {
  auto a = Answering({S::Success}), b = Answering({S::Success}), c = Answering({S::Running, S::Success}),
       d = Answering({S::Success});
  // Exec starts a but does not ask it. The questions come with the frames.
  seq->Exec({a, b, c, d});
  EXPECT_EQ(a->starts, 1) << "the first action starts with the list";
  EXPECT_EQ(b->starts, 0);
  // In this frame a and b succeed, then c is started and answers Running, which ends the frame
  // before d is started.
  Frame();
  EXPECT_EQ(a->asked, 1);
  EXPECT_EQ(b->asked, 1);
  EXPECT_EQ(c->asked, 1);
  EXPECT_EQ(d->starts, 0);
  EXPECT_EQ(seq->current, c);
  EXPECT_TRUE(c->Owner == seq);
  // Now c succeeds on its second question, and d is started and asked within the same frame.
  Frame();
  EXPECT_EQ(c->asked, 2);
  EXPECT_EQ(d->asked, 1);
  EXPECT_TRUE(seq->Ended());
  Frame(3);
  EXPECT_EQ(d->asked, 1) << "no action is asked again after the end";
  // One question each for a and b and two for c, unchanged by the frames after the end.
  EXPECT_EQ(a->asked + b->asked + c->asked, 4);
}

TEST_F(SequenceRunner, InactiveIsAskedAgainNextFrameNotInTheSameOne) {
  // The first two frames each use up one Inactive. The third gets Success and goes on to the next
  // action at once.
  auto idle = Answering({S::Inactive, S::Inactive, S::Success});
  auto after = Answering({S::Success});
  seq->Exec({idle, after});
  Frame();
  EXPECT_EQ(idle->asked, 1) << "the frame ends instead of asking at once for ever";
  Frame();
  EXPECT_EQ(idle->asked, 2);
  EXPECT_EQ(after->asked, 0);
  Frame();
  EXPECT_EQ(after->asked, 1);
  EXPECT_TRUE(seq->Ended());
}

TEST_F(SequenceRunner, AFailingActionHoldsItsSequenceAndIsLoggedOnceWhileItKeepsFailing) {
  engine::LogCapture log;
  // Frames 1 to 3 fail and share one log line, Running in frame 4 ends that run, frame 5 fails
  // with a second line, and frame 6 lets the sequence go on.
  auto failing = Answering({S::Failure, S::Failure, S::Failure, S::Running, S::Failure, S::Success});
  auto after = Answering({S::Running});
  seq->Exec({failing, after});
  Frame(3);
  EXPECT_EQ(failing->asked, 3) << "asked once a frame";
  EXPECT_EQ(after->starts, 0);
  EXPECT_EQ(log.Count("[任务执行失败] "), 1u);
  Frame();  // Running in between: a new failure is a new line
  Frame();
  EXPECT_EQ(log.Count("[任务执行失败] "), 2u);
  Frame();
  EXPECT_EQ(after->starts, 1);
  // Counts all error lines, so nothing besides the two failure reports was logged as an error.
  EXPECT_EQ(log.ErrorCount(), 2u);
}

TEST_F(SequenceRunner, TheRecruitmentActionHoldsForEverWithOneErrorLine) {
  engine::LogCapture log;
  auto held = std::make_shared<NG_SetRecruitmentGoldMen>();
  auto after = Answering({S::Success});
  seq->Exec({held, after});
  // The action is asked in each of the sixty frames, and its unbroken run of failures still gives
  // a single line that names its type.
  Frame(60);
  EXPECT_EQ(seq->current, held);
  EXPECT_EQ(after->starts, 0);
  EXPECT_EQ(log.Count("[任务执行失败] NG_SetRecruitmentGoldMen"), 1u);
}

TEST_F(SequenceRunner, WaitingForAnObjectGoesOnInTheFrameItBecomesActive) {
  auto first = Answering({S::Success});
  auto appear = std::make_shared<NG_IsObejctActive>();
  appear->PathName = "引导标记";
  appear->WatchFlag = true;
  // WatchFlag keeps its default here, which turns the wait round: this action succeeds once the
  // node is no longer active.
  auto gone = std::make_shared<NG_IsObejctActive>();
  gone->PathName = "引导标记";
  auto last = Answering({S::Running});
  seq->Exec({first, appear, gone, last});
  // A node that does not exist yet makes the action wait and not fail.
  Frame(5);
  EXPECT_EQ(seq->current, appear);
  engine::Node* marker = engine.CreateNode("引导标记");
  marker->SetActive(false);
  Frame(2);
  EXPECT_EQ(seq->current, appear) << "an inactive object does not count";
  marker->SetActive(true);
  // The first wait succeeds and the second starts in the same frame, where the active marker holds
  // it.
  Frame();
  EXPECT_EQ(seq->current, gone) << "went on in that frame";
  Frame(2);
  EXPECT_EQ(seq->current, gone);
  marker->SetActive(false);
  Frame();
  EXPECT_EQ(last->asked, 1);
}

TEST_F(SequenceRunner, ASequenceOnNoObjectRunsOnlyWhatItsStartDoes) {
  // Made as a plain local and not added to a node, so the engine's steps never reach it.
  SimpleSequence loose;
  auto a = Answering({S::Success});
  loose.Exec({a});
  Frame(5);
  EXPECT_EQ(a->starts, 1);
  EXPECT_EQ(a->asked, 0);
}

TEST(SceneTutorialHost, PathsNeedARootAndAnUnknownRootIsLogged) {
  engine::Engine e;
  engine::Node* hostNode = e.CreateNode("Guide");
  // The engine is never stepped in this test, so the lookup has to work on a host that has not yet
  // had a frame.
  auto* host = hostNode->AddComponent<NewUserGuideEx>();
  engine::Node* canvas = e.CreateNode("Canvas");
  engine::Node* panel = e.CreateNode("MainUIPanel");
  panel->SetParent(canvas);
  engine::Node* row = e.CreateNode("HorLayoutGroup");
  row->SetParent(panel);
  engine::LogCapture log;
  // A usable path is a root name, a slash and the rest. A bare name has no slash and a leading
  // slash leaves the root name empty, so both give null without a log line.
  EXPECT_EQ(host->FindGameObjectTrans("Canvas"), nullptr);
  EXPECT_EQ(host->FindGameObjectTrans("/Canvas/MainUIPanel"), nullptr);
  EXPECT_EQ(log.Lines().size(), 0u) << "no line for a path without a root";
  EXPECT_EQ(host->FindGameObjectTrans("Canvas/MainUIPanel/HorLayoutGroup"), row);
  EXPECT_EQ(host->FindGameObjectTrans("Canvas/MainUIPanel/None"), nullptr);
  // A root that was found is remembered under its name.
  EXPECT_EQ(host->objScene.count("Canvas"), 1u);
  EXPECT_EQ(host->FindGameObjectTrans("Popup/Thing"), nullptr);
  EXPECT_EQ(log.Count("找不到位置[Popup]"), 1u);
  // A remembered root that was destroyed is looked for again.
  e.DestroyImmediate(canvas);
  engine::Node* again = e.CreateNode("Canvas");
  engine::Node* child = e.CreateNode("MainUIPanel");
  child->SetParent(again);
  // The remembered entry still stood for the destroyed node, so this answer shows that the lookup
  // checks it before use.
  EXPECT_EQ(host->FindGameObjectTrans("Canvas/MainUIPanel"), child);
}

namespace {

// A dialogue with its "Decs" text, shown once made.
struct Typer {
  // Builds the text on a child and the typing component on its root, the layout that TextType
  // looks for.
  explicit Typer(engine::Engine& e, const std::string& text, float perChar = 0.2f) {
    engine::Node* root = e.CreateNode("对话框");
    engine::Node* decsNode = e.CreateNode("Decs");
    decsNode->SetParent(root);
    decs = decsNode->AddComponent<engine::CanvasText>();
    decs->text = text;
    // Hidden while the component is added and set up, so that the first showing on the last line
    // already finds the text and the time per character.
    root->SetActive(false);
    type = root->AddComponent<TextType>();
    type->charsPerSeconds = perChar;
    root->SetActive(true);
  }
  engine::CanvasText* decs = nullptr;
  TextType* type = nullptr;
};

}  // namespace

TEST(TextTypeEffect, TenCharactersAtAFifthOfASecondShowFullyAboutOnePointEightSecondsAfterTheFirst) {
  engine::Engine e;
  Typer t(e, "0123456789");
  EXPECT_EQ(t.type->content, "0123456789") << "taken from the text at the first showing";
  EXPECT_EQ(t.decs->text, "");
  const float dt = 0.02f;
  e.Step(dt);
  EXPECT_EQ(t.decs->text, "0") << "the first character in the first frame";
  float since = 0;
  std::size_t shown = 1;
  // The limit of five seconds ends the loop even if the typing never finishes.
  while (t.type->isActive && since < 5) {
    e.Step(dt);
    since += dt;
    ASSERT_GE(t.decs->text.size(), shown) << "characters are only added";
    shown = t.decs->text.size();
  }
  // The first character came with the first frame, so nine remain: 9 x 0.2 s = 1.8 s, with two
  // steps of tolerance for frame rounding.
  EXPECT_NEAR(since, 1.8f, 2 * dt);
  EXPECT_EQ(t.decs->text, "0123456789");
  EXPECT_EQ(t.type->currentPos, 0);
  // The timer is left at a full interval, which is why the next showing types its first character
  // in its first frame.
  EXPECT_FLOAT_EQ(t.type->timer, 0.2f);
  // Shown again: typed again from empty, the same content.
  t.decs->GetNode()->Parent()->SetActive(false);
  t.decs->GetNode()->Parent()->SetActive(true);
  EXPECT_EQ(t.decs->text, "");
  EXPECT_TRUE(t.type->isActive);
  e.Step(dt);
  EXPECT_EQ(t.decs->text, "0");
}

TEST(TextTypeEffect, WideCharactersAreTypedWholeAndNoTimePerCharacterShowsAllAtOnce) {
  engine::Engine e;
  Typer t(e, "老板你好");
  e.Step(0.02f);
  EXPECT_EQ(t.decs->text, "老");
  // Eleven more steps make 0.22 s since the first character: past the 0.2 s of the second one and
  // short of the 0.4 s of the third.
  for (int i = 0; i < 11; ++i) e.Step(0.02f);
  EXPECT_EQ(t.decs->text, "老板");
  t.type->SetDescContent("新的一句");
  Typer zero(e, "一二三", 0);
  e.Step(0.02f);
  EXPECT_EQ(zero.decs->text, "一二三") << "no time per character: the frame does not hang";
  EXPECT_FALSE(zero.type->isActive);
}
