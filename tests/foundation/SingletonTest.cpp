/*
 * Pins down two kinds of shared instance: a plain manager that Instance() hands out, and a scene
 * component that registers itself when it wakes. For the first, the tests cover a request made
 * from inside its own initialisation; for the second, which of two components stays registered,
 * what the duplicate logs and when destruction clears the entry. The last test checks that an
 * advert request runs its callback before it returns.
 */
#include <gtest/gtest.h>

#include "foundation/AdManager.h"
#include "foundation/CoreInitable.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Singleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

class ReentrantManager : public Singleton<ReentrantManager>, public CoreInitable {
 public:
  static inline int constructed = 0;
  ReentrantManager() { ++constructed; }
  // This runs while the first Instance() call is still at work. If the pointer were published only
  // after CoreInit returned, this request would not find it and could construct a second object.
  void CoreInit() override { seenInside = Instance(); }
  ReentrantManager* seenInside = nullptr;
};

class PlainManager : public Singleton<PlainManager> {
 public:
  int value = 0;
};

TEST(Singleton, InstanceInsideCoreInitIsTheOneBeingInitialised) {
  ReentrantManager* m = ReentrantManager::Instance();
  EXPECT_EQ(m->seenInside, m);
  EXPECT_EQ(ReentrantManager::Instance(), m);
  EXPECT_EQ(ReentrantManager::constructed, 1);
  PlainManager::Instance()->value = 7;
  EXPECT_EQ(PlainManager::Instance()->value, 7);
}

class BufferThing : public SceneSingleton<BufferThing> {};
namespace town {
class FocusThing : public SceneSingleton<FocusThing> {
 public:
  bool baseFirst = false;

 protected:
  // The base Awake does the registering, so it has to run first; Instance() == this holds
  // afterwards only for the component that got the registration.
  void Awake() override {
    SceneSingleton::Awake();
    baseFirst = Instance() == this;
  }
};
}  // namespace town

TEST(SceneSingleton, SecondInstanceLogsTheFullTypeNameAndStaysUnregistered) {
  engine::LogCapture capture;
  engine::Engine engine;
  auto* first = engine::Node::Create("a")->AddComponent<BufferThing>();
  auto* second = engine::Node::Create("b")->AddComponent<BufferThing>();
  EXPECT_EQ(BufferThing::Instance(), first);
  EXPECT_TRUE(capture.Contains("Get a second instance of this classBufferThing"));
  // Read before the FocusThing pair is made, because its duplicate logs an error too.
  EXPECT_EQ(capture.ErrorCount(), 1u);
  EXPECT_NE(second->GetNode(), nullptr);

  auto* f = engine::Node::Create("c")->AddComponent<town::FocusThing>();
  EXPECT_TRUE(f->baseFirst);
  engine::Node::Create("d")->AddComponent<town::FocusThing>();
  // The type name uses a dot where C++ writes ::, and follows the message without a space.
  EXPECT_TRUE(capture.Contains("Get a second instance of this classtown.FocusThing"));
}

TEST(SceneSingleton, DestroyingTheDuplicateKeepsTheRegistration) {
  engine::LogCapture capture;
  engine::Engine engine;
  auto* first = engine::Node::Create("a")->AddComponent<BufferThing>();
  auto* second = engine::Node::Create("b")->AddComponent<BufferThing>();
  // The entry belongs to the first component, so a dying duplicate must not clear it.
  engine::DestroyImmediate(second->GetNode());
  EXPECT_EQ(BufferThing::Instance(), first);
  engine::Destroy(first->GetNode());
  EXPECT_EQ(BufferThing::Instance(), first);  // until the end of the frame
  engine.Step(0.1f);
  EXPECT_EQ(BufferThing::Instance(), nullptr);
  // A new level registers its own.
  auto* next = engine::Node::Create("c")->AddComponent<BufferThing>();
  EXPECT_EQ(BufferThing::Instance(), next);
}

TEST(AdManager, RewardRunsBeforeTheCallerContinues) {
  std::vector<std::string> order;
  // The callback writes to a local by reference and must finish inside the call; a deferred one
  // would give "after" first.
  AdManager::ShowAd_Express_H([&](bool ok) { order.push_back(ok ? "reward" : "failed"); });
  order.push_back("after");
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "after"}));
  AdManager::Instance()->ShowAd();
}
