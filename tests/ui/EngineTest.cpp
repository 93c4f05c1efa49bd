#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class InEngine : public UiTest {};

TEST_F(InEngine, TransitionsAndPageChangesRunOnTheGameClock) {
  engine::Engine eng;
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  int done = 0;
  main->GetController("c1")->SetSelectedPage("b");
  t->Play([&] { ++done; });
  for (int i = 0; i < 24; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 0);
  eng.SetTimeScale(0);  // paused game time holds the transition
  for (int i = 0; i < 50; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(t->playing());
  eng.SetTimeScale(1);
  for (int i = 0; i < 2; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->playing());
}

TEST_F(InEngine, UiObjectsAreSceneObjectsNamedAfterTheirItems) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2, FitScreen::FitSize);
  auto ui = panel->ui();
  EXPECT_FLOAT_EQ(ui->width(), 1080);

  // Path elements are item names: the member "windowframe" is a "Card", "BtnOk" a "Btn".
  auto* node = eng.Find("FUI_Main/Main/Card/Btn");
  ASSERT_TRUE(node);
  auto btn = ui->GetChild("windowframe")->asCom()->GetChild("BtnOk");
  EXPECT_EQ(DisplayObjectInfo::ToGObject(node), btn);
  EXPECT_EQ(btn->displayObject()->node(), node);
  EXPECT_EQ(panel->GetNode()->Find("Main/Card/Btn"), node);

  int clicks = 0;
  btn->onClick.Add([&] { ++clicks; });
  EXPECT_TRUE(ClickByPath("FUI_Main/Main/Card/Btn"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ClickByPath("FUI_Main/Main/Nothing"));

  // Scaling the scene object scales the UI object (the game shrinks "SignedCard" this way).
  eng.Find("Card")->SetLocalScale({0.01f, 0.01f, 1});
  EXPECT_FLOAT_EQ(ui->GetChild("windowframe")->scaleX(), 0.01f);
  EXPECT_EQ(Stage::inst().HitTest({530, 525}), nullptr);
  ui->GetChild("windowframe")->SetScale(1, 1);
  EXPECT_FLOAT_EQ(eng.Find("Card")->LocalScale().x, 1.f);
}

TEST_F(InEngine, SceneObjectsFollowAddRemoveOrderAndDispose) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2);
  auto ui = panel->ui();
  auto card = UIPackage::CreateObject("Fix", "Card");
  card->SetName("extra");
  ui->AddChildAt(card, 0);
  auto* cardNode = card->displayObject()->node();
  ASSERT_TRUE(cardNode);
  EXPECT_EQ(cardNode->Parent(), ui->displayObject()->node());
  EXPECT_EQ(cardNode->SiblingIndex(), 0);
  ui->SetChildIndex(card, 99);
  EXPECT_EQ(cardNode->SiblingIndex(), ui->numChildren() - 1);

  ui->RemoveChild(card);
  EXPECT_EQ(eng.Find("FUI_Main/Main/Card"), ui->GetChild("windowframe")->displayObject()->node());
  EXPECT_FALSE(cardNode->ActiveSelf());  // out of name lookups while detached
  GRoot::inst()->AddChild(card);
  EXPECT_EQ(eng.Find("Stage/GRoot/Card"), cardNode);

  engine::Ref<engine::Node> ref = cardNode;
  card->Dispose();
  eng.Step(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(card->displayObject()->node(), nullptr);
}

TEST_F(InEngine, DestroyingThePanelObjectDisposesItsUi) {
  auto eng = std::make_unique<engine::Engine>();
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("Popup", "Card", 3);
  auto ui = panel->ui();
  engine::Destroy(panel->GetNode());
  eng->Step(0.02f);
  EXPECT_TRUE(ui->IsDisposed());
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), nullptr);
  // UI objects outlive the engine as plain objects.
  auto card = UIPackage::CreateObject("Fix", "Card");
  GRoot::inst()->AddChild(card);
  eng.reset();
  EXPECT_EQ(card->displayObject()->node(), nullptr);
  card->SetScale(2, 2);
  EXPECT_FLOAT_EQ(card->scaleX(), 2);
  card->Dispose();
}

}  // namespace uitest
