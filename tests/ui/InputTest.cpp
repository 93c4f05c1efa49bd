/*
 * Sends simulated touches and programmatic clicks through the UI and checks what is hit, who hears
 * about it and when gestures fire. Many tests build the main view, look up objects by child name,
 * attach listeners that count or record, and then send Down, Move, Up or Tap at stage coordinates.
 * Gestures that depend on time also need Step while the touch is held. Listeners capture locals by
 * reference, so those locals must outlive the last touch sent.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class Input : public UiTest {};

// windowframe (a Card) sits at (500,500); its BtnOk at (10,10) inside, 100x40.
constexpr float kBtnX = 530, kBtnY = 525;

// The button's listeners run before the card's. In the card's call sender is the card itself,
// while initiator is still the deepest object touched.
TEST_F(Input, TapClicksButtonAndBubblesToAncestors) {
  auto main = MakeMain();
  auto frame = main->GetChild("windowframe")->asCom();
  auto btn = frame->GetChild("BtnOk")->asButton();
  ASSERT_TRUE(btn);
  std::vector<std::string> calls;
  btn->onClick.Add([&](EventContext& ctx) {
    calls.push_back("btn");
    EXPECT_EQ(ctx.sender, btn);
  });
  frame->onClick.Add([&](EventContext& ctx) {
    calls.push_back("frame");
    EXPECT_EQ(ctx.sender, frame);
    EXPECT_EQ(ctx.initiator, btn->GetChild("title"));  // the touched part of the button
  });
  EXPECT_TRUE(Down(kBtnX, kBtnY));
  EXPECT_TRUE(Up(kBtnX, kBtnY));
  EXPECT_EQ(calls, (std::vector<std::string>{"btn", "frame"}));
  // Released elsewhere: no click.
  calls.clear();
  Down(kBtnX, kBtnY);
  Up(20, 1500);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Input, ClickListenersAddReplaceClearAndProgrammaticClick) {
  auto main = MakeMain();
  auto btn = main->GetChild("windowframe")->asCom()->GetChild("BtnOk")->asButton();
  int a = 0, b = 0, c = 0;
  btn->onClick.Add([&] { ++a; });
  btn->onClick.Add([&](EventContext&) { ++b; });
  btn->FireClick();
  EXPECT_EQ(a + b, 2);
  // Set drops both earlier listeners, so the second click raises c alone and a + b stays at 2.
  btn->onClick.Set([&] { ++c; });
  btn->FireClick();
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(c, 1);
  btn->onClick.Clear();
  btn->FireClick();
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(btn->onClick.isEmpty());
}

TEST_F(Input, ClickHandlerThatDisposesItsOwnViewIsSafe) {
  auto main = MakeMain();
  auto frame = main->GetChild("windowframe")->asCom();
  auto btn = frame->GetChild("BtnOk")->asButton();
  int later = 0, parentCalls = 0;
  // The handler is stored on a button inside the card, so it holds the card weakly; a strong copy
  // would make the card keep itself alive.
  btn->onClick.Add([&, weak = std::weak_ptr<GComponent>(frame)] {
    if (auto f = weak.lock()) {
      f->Dispose();
      f->Dispose();  // idempotent
    }
  });
  btn->onClick.Add([&] { ++later; });
  main->onClick.Add([&] { ++parentCalls; });
  Tap(kBtnX, kBtnY);
  EXPECT_TRUE(frame->IsDisposed());
  EXPECT_TRUE(btn->IsDisposed());
  EXPECT_EQ(later, 0);        // the view's remaining handlers are gone with it
  EXPECT_EQ(parentCalls, 1);  // the objects above it still see the click that began there
  EXPECT_EQ(main->GetChild("windowframe"), nullptr);
  EXPECT_EQ(frame->parent(), nullptr);
  // The same through a programmatic click, with the disposed view clicked again.
  btn->FireClick();
  // Nothing of the card is left here and the bare area of main is no hit target, so main hears no
  // second click.
  Tap(kBtnX, kBtnY);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(parentCalls, 1);
}

TEST_F(Input, HitTestRespectsTouchableVisibleAndOrder) {
  auto root = GRoot::inst();
  auto makeBox = [&](const std::string& name, float x, float y) {
    auto g = std::make_shared<GGraph>();
    g->SetName(name);
    g->SetXY(x, y);
    g->SetSize(100, 100);
    root->AddChild(g);
    return g;
  };
  auto under = makeBox("under", 0, 0);
  auto over = makeBox("over", 50, 50);
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec2 point;
    std::shared_ptr<GObject> expected;
  };
  // Cases share the two boxes and each change stays in force for the later ones, so their order
  // matters. The boxes cover 0 to 100 and 50 to 150 on both axes, which puts (75,75) in both. In
  // the last case the half diagonal is about 70.7, so the box turned about (50,50) reaches up to y
  // = -20.7 and takes in (50,-15).
  std::vector<Case> cases = {
      {"top of two wins", [] {}, {75, 75}, over},
      {"only the lower one there", [] {}, {25, 25}, under},
      {"nothing", [] {}, {300, 300}, nullptr},
      {"untouchable top lets through", [&] { over->SetTouchable(false); }, {75, 75}, under},
      {"invisible top lets through", [&] { over->SetTouchable(true); over->SetVisible(false); }, {75, 75}, under},
      {"reordered", [&] { over->SetVisible(true); root->SetChildIndex(over, 0); }, {75, 75}, under},
      {"scaled to zero", [&] { under->SetScale(0, 0); }, {75, 75}, over},
      {"rotated about pivot", [&] { under->SetScale(1, 1); under->SetPivot(0.5f, 0.5f); under->SetRotation(45);
                                    over->SetVisible(false); }, {50, -15}, under},
  };
  for (auto& c : cases) {
    c.change();
    EXPECT_EQ(Stage::inst().HitTest(c.point), c.expected) << c.what;
  }
}

TEST_F(Input, ChildrenOutsideTheirParentAreHitAfterTheyMove) {
  auto main = MakeMain();
  auto frame = main->GetChild("windowframe")->asCom();
  auto label = frame->GetChild("label");
  EXPECT_EQ(Stage::inst().HitTest({900, 1500}), nullptr);
  label->SetXY(400, 1000);  // far outside the card, at stage (900,1500)
  EXPECT_EQ(Stage::inst().HitTest({905, 1505}), label);
  label->SetSize(10, 10);
  EXPECT_EQ(Stage::inst().HitTest({915, 1505}), nullptr);
  frame->SetScale(2, 2);  // the card and its far child grow about the card's corner
  // 500 + 2 x 400 = 1300 and 500 + 2 x 1000 = 2500, and the label is now 20 wide on the stage, so
  // the point falls inside it.
  EXPECT_EQ(Stage::inst().HitTest({1305, 2505}), label);
  auto extra = std::make_shared<GGraph>();
  extra->SetXY(-400, -400);
  extra->SetSize(50, 50);
  frame->AddChild(extra);
  // Negative stage positions count too: 500 - 2 x 400 = -300, and the box now spans 100, so it
  // ends at -200.
  EXPECT_EQ(Stage::inst().HitTest({-250, -250}), extra);
  frame->SetScale(1, 1);
  EXPECT_EQ(Stage::inst().HitTest({110, 110}), extra);
}

TEST_F(Input, UntouchableOrHiddenContainerHidesItsWholeSubtree) {
  auto main = MakeMain();
  auto frame = main->GetChild("windowframe")->asCom();
  auto btn = frame->GetChild("BtnOk");
  EXPECT_EQ(Stage::inst().HitTest({kBtnX, kBtnY}), btn->asCom()->GetChild("title"));
  frame->SetTouchable(false);
  EXPECT_EQ(Stage::inst().HitTest({kBtnX, kBtnY}), nullptr);
  frame->SetTouchable(true);
  auto group = std::make_shared<GGroup>();
  frame->AddChild(group);
  btn->SetGroup(group);
  // Visibility depends on the group as well as on the button's own flag, so hiding the group takes
  // the button out of the hit test.
  group->SetVisible(false);
  // The card's background graph is below the hidden button.
  EXPECT_EQ(Stage::inst().HitTest({kBtnX, kBtnY}), frame->GetChild("bg"));
}

TEST_F(Input, PanelsAreTestedBySortOrderBelowTheUiRoot) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* low = MakePanel("Low", "Card", 2);
  auto* high = MakePanel("High", "Card", 3);
  // (5,5) is on the card's background, short of the button that starts at (10,10). The higher sort
  // order wins.
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), high->ui()->GetChild("bg"));
  high->SetEnabled(false);
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), low->ui()->GetChild("bg"));
  // Disabling a panel and deactivating its node both take it out of the hit test. high stays
  // disabled from here on, so low is the last panel left.
  low->GetNode()->SetActive(false);
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), nullptr);
  low->GetNode()->SetActive(true);
  auto popup = UIPackage::CreateObject("Fix", "Card");
  GRoot::inst()->AddChild(popup);
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), popup->asCom()->GetChild("bg"));
  popup->Dispose();
  auto ui = low->ui();
  low->Dispose();
  low->Dispose();
  EXPECT_TRUE(ui->IsDisposed());
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), nullptr);
}

TEST_F(Input, TouchOnUiAndCameraMoveFlagFoundOnAncestor) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* bubble = MakePanel("RiderHead", "Card", 1);
  bubble->ui()->displayObject()->IsEnableCameraMove = true;

  // Walks up through the parents, since the flag is set on the card and not on the object that
  // takes the touch.
  auto flagged = [](std::shared_ptr<DisplayObject> d) {
    for (; d; d = d->parent())
      if (d->IsEnableCameraMove) return true;
    return false;
  };
  EXPECT_TRUE(Down(5, 5));  // on the background graph, outside the button
  EXPECT_TRUE(Stage::inst().isTouchOnUI());
  auto target = Stage::inst().touchTargetDisplayObject();
  ASSERT_TRUE(target);
  EXPECT_EQ(GRoot::DisplayObjectToGObject(target), bubble->ui()->GetChild("bg"));
  EXPECT_FALSE(target->IsEnableCameraMove);
  EXPECT_TRUE(flagged(target));
  EXPECT_EQ(target->parent()->parent()->name(), "RiderHead");
  Up(5, 5);
  // A button deep inside: the flag is still found through the card.
  Down(25, 25);
  EXPECT_EQ(GRoot::DisplayObjectToGObject(Stage::inst().touchTargetDisplayObject()),
            bubble->ui()->GetChild("BtnOk")->asCom()->GetChild("title"));
  EXPECT_TRUE(flagged(Stage::inst().touchTargetDisplayObject()));
  Up(25, 25);
  // Off the panel: no UI under the pointer.
  Down(800, 800);
  EXPECT_FALSE(Stage::inst().isTouchOnUI());
  Up(800, 800);
}

TEST_F(Input, LongPressRepeatsWhileHeldAndStopsOnRelease) {
  auto main = MakeMain();
  auto btn = main->GetChild("windowframe")->asCom()->GetChild("BtnOk")->asButton();
  auto lp = LongPressGesture::Create(btn);
  // The first action comes once the touch has lasted trigger seconds and later ones follow every
  // interval seconds, so 0.54 s of holding gives just one.
  lp->trigger = 0.5f;
  lp->interval = 0.2f;
  int actions = 0, clicks = 0, ends = 0;
  lp->onAction.Add([&](EventContext& ctx) {
    ++actions;
    EXPECT_EQ(ctx.gesture, lp);
    EXPECT_EQ(ctx.gesture->host(), btn);
  });
  lp->onEnd.Add([&] { ++ends; });
  btn->onClick.Add([&] { ++clicks; });

  Down(kBtnX + 5, kBtnY + 5);  // on the title inside the button: the touch reaches the host
  Step(0.44f);
  EXPECT_EQ(actions, 0);
  Step(0.1f);  // 0.54 s held
  EXPECT_EQ(actions, 1);
  Step(0.42f);  // 0.96 s: repeats at 0.7 and 0.9
  EXPECT_EQ(actions, 3);
  Up(kBtnX + 5, kBtnY + 5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 0);  // a long press is not also a tap
  // Long enough for ten more repeats, so a timer left running would show here.
  Step(2.f);
  EXPECT_EQ(actions, 3);

  // A short press is a plain click and no action.
  Down(kBtnX, kBtnY);
  Step(0.3f);
  Up(kBtnX, kBtnY);
  Step(1.f);
  EXPECT_EQ(actions, 3);
  EXPECT_EQ(clicks, 1);

  // Moving away ends the press.
  Down(kBtnX, kBtnY);
  // Passes 0.5 but not 0.7, so exactly one action joins the earlier three.
  Step(0.6f);
  EXPECT_EQ(actions, 4);
  Move(kBtnX + 300, kBtnY);
  Step(1.f);
  EXPECT_EQ(actions, 4);
  Up(kBtnX + 300, kBtnY);
}

TEST_F(Input, LongPressHostDisposedDuringActionStops) {
  auto main = MakeMain();
  auto btn = main->GetChild("windowframe")->asCom()->GetChild("BtnOk")->asButton();
  auto lp = LongPressGesture::Create(btn);
  lp->trigger = 0.1f;
  lp->interval = 0.1f;
  int actions = 0;
  lp->onAction.Add([&] {
    ++actions;
    btn->Dispose();
  });
  Down(kBtnX, kBtnY);
  // With 0.1 s for both times, a full second leaves room for about ten actions. Disposing the host
  // inside the first one has to end the gesture as well.
  Step(1.f);
  Up(kBtnX, kBtnY);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(lp->IsDisposed());
}

TEST_F(Input, SwipeReportsDeltaAndEnds) {
  auto main = MakeMain();
  auto frame = main->GetChild("windowframe");
  auto swipe = SwipeGesture::Create(frame);
  swipe->actionDistance = 10;
  std::vector<std::string> ev;
  swipe->onBegin.Add([&] { ev.push_back("begin"); });
  swipe->onMove.Add([&] { ev.push_back("move"); });
  swipe->onEnd.Add([&] { ev.push_back("end"); });
  Down(600, 550);
  Move(605, 550);  // within the action distance
  Step(0.1f);
  // The first move covers 5, under the limit of 10, and raises nothing. This one raises both begin
  // and move, and delta counts from where the touch began: 640 - 600 = 40, not 35.
  Move(640, 550);
  EXPECT_FLOAT_EQ(swipe->delta.x, 40);
  Up(640, 550);
  EXPECT_EQ(ev, (std::vector<std::string>{"begin", "move", "end"}));
}

TEST_F(Input, PinchOnTheUiRootSeesTouchesAnywhere) {
  auto pinch = PinchGesture::Create(GRoot::inst());
  float lastScale = 0;
  int begins = 0;
  pinch->onBegin.Add([&] { ++begins; });
  pinch->onAction.Add([&] { lastScale = pinch->scale; });
  // Down returns false because no object lies under the touch, yet a gesture on the root still
  // receives it.
  EXPECT_FALSE(Down(100, 100, 1));
  Down(300, 100, 2);
  // The touches go from 200 apart to 400 apart, which gives a scale of 2.
  Move(500, 100, 2);
  EXPECT_EQ(begins, 1);
  EXPECT_FLOAT_EQ(lastScale, 2.f);
  Up(500, 100, 2);
  Up(100, 100, 1);
}

TEST_F(Input, CheckButtonTogglesOnClick) {
  auto main = MakeMain();
  auto btn = main->GetChild("windowframe")->asCom()->GetChild("BtnOk")->asButton();
  // In this mode a click flips the selection, and a tap and FireClick count alike: on, then off,
  // two changes.
  btn->SetMode(ButtonMode::Check);
  int changed = 0;
  btn->onChanged.Add([&] { ++changed; });
  Tap(kBtnX, kBtnY);
  EXPECT_TRUE(btn->selected());
  EXPECT_EQ(btn->GetController("button")->selectedPage(), "down");
  btn->FireClick();
  EXPECT_FALSE(btn->selected());
  EXPECT_EQ(changed, 2);
}

}  // namespace uitest
