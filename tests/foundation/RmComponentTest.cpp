/*
 * Checks the component listing and the bulk removal on small node trees, reading the results from
 * the log. The listing reports a type under the first root where it turns up, and removal leaves
 * components on inactive nodes alone.
 */
#include "foundation/RmComponent.h"

#include <gtest/gtest.h>

using Assets::Scripts::TestCase::RmComponent;

namespace {
struct Marker : engine::Component {};
struct Other : engine::Component {};
}  // namespace

TEST(RmComponentTest, PrintComponentListsEachTypeOnceAcrossRoots) {
  engine::Engine engine;
  engine.SetActiveScene(engine.CreateScene("test"));
  engine::LogCapture log;
  engine::Node* first = engine.CreateNode("first");
  auto* rm = first->AddComponent<RmComponent>();
  engine::Node* child = engine.CreateNode("child");
  child->SetParent(first);
  child->AddComponent<Marker>();
  engine.CreateNode("second")->AddComponent<Marker>();  // nothing new: no line
  engine::Node* third = engine.CreateNode("third");
  third->AddComponent<Marker>();
  third->AddComponent<Other>();
  rm->PrintComponent();
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The Marker on the child is credited to its root, first, so third reports nothing but Other.
  EXPECT_EQ(lines[0].text, "[PrintComponent]对象= first,类型= RmComponent Marker");
  EXPECT_EQ(lines[1].text, "[PrintComponent]对象= third,类型= Other");
}

TEST(RmComponentTest, InvokeRemoveComponentDestroysActiveOnesAtOnce) {
  engine::Engine engine;
  engine.SetActiveScene(engine.CreateScene("test"));
  engine::LogCapture log;
  // A Ref turns false once its component is destroyed, whereas a raw pointer could not be checked
  // afterwards.
  engine::Ref<Marker> a = engine.CreateNode("a")->AddComponent<Marker>();
  engine::Node* hidden = engine.CreateNode("hidden");
  engine::Ref<Marker> b = hidden->AddComponent<Marker>();
  // Deactivated before the removal, so b must survive and its node must not be logged.
  hidden->SetActive(false);
  RmComponent::InvokeRemoveComponent<Marker>();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_TRUE(log.Contains(" rm    a"));
  EXPECT_FALSE(log.Contains("hidden"));
}
