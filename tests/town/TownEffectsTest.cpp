// The town's small presentation pieces: the floating reward number, the drifting canvas coin, the
// scale curve and the same-index toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/Money.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/assets/Assets.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIPanel.h"
#include "town/AddCoin.h"
#include "town/RewardCoin.h"
#include "town/SameClicked.h"
#include "town/ScaleChange.h"

namespace {

// Bare component whose only job is to own the coroutine that plays a RewardCoin's run.
class Host : public engine::Component {};

class TownEffects : public ::testing::Test {
protected:
  // If registering the packages fails, the assertion leaves before the tween runner exists; the
  // reset in TearDown then acts on an empty pointer, which is harmless.
  void SetUp() override {
    engine::Assets::Global().SetRoot(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets");
    GameObjectRunningParametersLoader::Instance()->CoreInit();
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages("Assets"));
    tweens = std::make_unique<engine::TweenRunner>(engine);
  }
  void TearDown() override {
    tweens.reset();
    fgui::UIPackage::RemoveAllPackages();
  }
  void RunFor(float seconds) {
    // Repeated adding of 0.02f drifts, so the bound is lowered by 1e-4 to keep a rounding error
    // from adding a step: 0.2 s gives 10 steps, 1.9 s gives 95.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine.Step(0.02f);
  }

  engine::Engine engine;
  // Built on the engine, so it is declared after it and also released first.
  std::unique_ptr<engine::TweenRunner> tweens;
};

TEST_F(TownEffects, RewardCoinShowsFullDigitsRisesAndGoes) {
  struct Case {
    Money amount;
    const char* text;
  };
  // The second amount has 21 digits, more than a 64-bit integer holds, hence the string; it must
  // still show in full.
  const Case cases[] = {{Money(1500), "+1500"}, {Money::FromString("123456789012345678901"), "+123456789012345678901"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Node* object = engine.CreateNode("RewardCoin");
    // Turns false when the node is destroyed, so the raw pointer is read only while this still
    // holds.
    engine::Ref<engine::Node> ref = object;
    RewardCoin coin(object, c.amount);
    ASSERT_TRUE(coin.view && coin.view->m_AddGoldCoins && coin.view->m_AddGoldCoins->m_n2);
    EXPECT_EQ(coin.view->m_AddGoldCoins->m_n2->text(), c.text) << "no thousands suffix";
    EXPECT_EQ(object->LocalScale(),
              engine::Vector3::One() * (0.05f * GameObjectRunningParametersLoader::UIAddCoin_Scale()));
    EXPECT_TRUE(coin.view->view->displayObject()->IsEnableCameraMove);

    // Capture has to begin before the coroutine starts: the start line is expected at once, before
    // any engine step.
    engine::LogCapture log;
    // The coroutine sits on its own node, not on the coin's, which is destroyed at the end of the
    // run.
    Host* owner = engine.CreateNode("owner")->AddComponent<Host>();
    owner->StartCoroutine(coin.Run());
    EXPECT_TRUE(log.Contains("==============================start==============================="));
    RunFor(1.9f);
    ASSERT_TRUE(ref) << "still rising before 2 s";
    EXPECT_GT(object->Position().y, 4.0f);
    EXPECT_LT(object->Position().y, 5.0f);
    // Brings the total to 2.1 s, just past the 2 s rise.
    RunFor(0.2f);
    EXPECT_FALSE(ref) << "gone once the rise is over";
    EXPECT_TRUE(log.Contains("==============================over==============================="));
  }
}

// Constructing the coin alone starts nothing: 3 s, longer than a whole rise, leave it alive at the
// origin.
TEST_F(TownEffects, RewardCoinWithoutRunStaysPut) {
  engine::Node* object = engine.CreateNode("RewardCoin");
  engine::Ref<engine::Node> ref = object;
  RewardCoin coin(object, Money(7));
  RunFor(3.0f);
  ASSERT_TRUE(ref);
  EXPECT_EQ(object->Position(), engine::Vector3());
}

TEST_F(TownEffects, AddCoinDriftsUntilItsLifeRunsOut) {
  engine::Node* object = engine.CreateNode("AddCoin");
  engine::Ref<engine::Node> ref = object;
  auto* text = engine.CreateNode("Text")->AddComponent<engine::CanvasText>();
  auto* coin = object->AddComponent<AddCoin>();
  coin->Life = 0.5f;
  coin->Movement = {0, 2, 0};
  coin->goldVaText = text;
  // This step must not use up life. If it did, 0.1 + 0.25 + 0.2 = 0.55 s would exceed the 0.5 s
  // life, and the later check that the object still exists would fail.
  engine.Step(0.1f);
  EXPECT_EQ(object->Position(), engine::Vector3()) << "nothing moves before Set";
  coin->Set(5);
  EXPECT_EQ(text->text, "+5");
  EXPECT_EQ(coin->gold, 5);
  // Movement is per second: 2 * 0.25 gives a height of 0.5.
  engine.Step(0.25f);
  EXPECT_NEAR(object->Position().y, 0.5f, 1e-4f);
  engine.Step(0.2f);
  ASSERT_TRUE(ref);
  // Life run since Set is now 0.55 s, over the 0.5 s given.
  engine.Step(0.1f);
  EXPECT_FALSE(ref) << "destroyed once its life is 0 or less";
}

TEST_F(TownEffects, ScaleChangeFollowsItsClampedCurveAndContinues) {
  struct Case {
    float inFrom, inEnd, outFrom, outEnd;
    float at[3];        // seconds run
    float expected[3];  // scale then
  };
  // Run time is mapped linearly from the input range to the output range and held at the ends:
  // with 0..1 to 0..2, 0.5 s gives 1 and 3 s stays at 2. With equal input bounds a plain
  // interpolation would divide by zero; 1.1 s is sampled rather than 1.0 so rounding cannot decide
  // the side of the step.
  const Case cases[] = {
      {0, 1, 0, 2, {0.5f, 1.0f, 3.0f}, {1, 2, 2}},
      // equal input bounds: a step at the bound, never a NaN scale
      {1, 1, 0.5f, 3, {0.5f, 1.1f, 2.0f}, {0.5f, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inFrom << ".." << c.inEnd);
    engine::Node* n = engine.CreateNode("scaled");
    auto* s = n->AddComponent<ScaleChange>();
    s->InFrom = c.inFrom;
    s->InEnd = c.inEnd;
    s->OutFrom = c.outFrom;
    s->OutEnd = c.outEnd;
    s->SetRun(true);
    float ran = 0;
    for (int i = 0; i < 3; ++i) {
      // The sample times count from the start, so the time run carries over from one check to the
      // next.
      while (ran < c.at[i] - 1e-4f) {
        engine.Step(0.05f);
        ran += 0.05f;
      }
      const float scale = n->LocalScale().x;
      EXPECT_FALSE(std::isnan(scale));
      EXPECT_NEAR(scale, c.expected[i], 1e-3f) << "at " << c.at[i] << " s";
    }
  }
  // Stopping and running again continues from the life already run.
  engine::Node* n = engine.CreateNode("paused");
  auto* s = n->AddComponent<ScaleChange>();
  s->InEnd = 1;
  s->OutEnd = 2;
  s->SetRun(true);
  engine.Step(0.25f);
  s->SetRun(false);
  // Five seconds while stopped must not count; otherwise the scale would sit at its upper end, 2,
  // instead of 0.25 * 2 = 0.5.
  engine.Step(5.0f);
  EXPECT_NEAR(n->LocalScale().x, 0.5f, 1e-4f);
  s->SetRun(true);
  engine.Step(0.25f);
  EXPECT_NEAR(s->life, 0.5f, 1e-4f);
  EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(TownEffects, SameClickedTogglesOnTheSameIndex) {
  struct Case {
    std::vector<int> indexes;
    std::vector<bool> shown;
  };
  // A repeated index flips the object, while a new one shows it whether it was visible (3, 4) or
  // just hidden (3, 3, 4).
  const Case cases[] = {{{3, 3, 3}, {true, false, true}}, {{3, 4}, {true, true}}, {{3, 3, 4, 4}, {true, false, true, false}}};
  for (const Case& c : cases) {
    engine::Node* bound = engine.CreateNode("bound");
    // Starts hidden, so the first expected true can only come from SetIndex.
    bound->SetActive(false);
    auto* same = engine.CreateNode("clicker")->AddComponent<SameClicked>();
    same->BindingGameObject = bound;
    for (std::size_t i = 0; i < c.indexes.size(); ++i) {
      same->SetIndex(c.indexes[i]);
      EXPECT_EQ(bound->ActiveSelf(), c.shown[i]) << "step " << i;
    }
    // The last index is remembered even when that call hid the object.
    EXPECT_EQ(same->preIndex, c.indexes.back());
  }
}

}  // namespace
