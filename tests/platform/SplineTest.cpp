// The spline path over its children: its length, points at an even pace and their direction.
#include <gtest/gtest.h>

#include "platform/components/Spline.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace {

// Builds a path node with one child per point; the order of the list becomes the order of the
// control points. The root stays at the origin, so world and local positions agree until a test
// moves it. An Engine must be alive before this is called, as the tests here ensure.
engine::Spline* Path(std::initializer_list<engine::Vector3> points) {
  engine::Node* root = engine::Node::Create("path");
  int i = 0;
  for (engine::Vector3 p : points) {
    engine::Node* c = engine::Node::Create("p" + std::to_string(i++));
    c->SetParent(root);
    c->SetPosition(p);
  }
  return root->AddComponent<engine::Spline>();
}

TEST(Spline, StraightPointsGiveTheirDistanceAndAnEvenPace) {
  engine::Engine engine;
  // The gaps are uneven, 10 and then 20, to tell the two ways of measuring apart: half the length
  // lies at x = 15, while the middle control point lies at 10.
  engine::Spline* s = Path({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
  EXPECT_NEAR(s->Length(), 30, 1e-3);
  EXPECT_EQ(s->PointAt(0), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(s->PointAt(1), (engine::Vector3{30, 0, 0}));
  EXPECT_NEAR(s->PointAt(0.5f).x, 15, 1e-2);  // by length, not by control point
  EXPECT_NEAR(s->PointAt(0.25f).x, 7.5f, 1e-2);
  // Values outside 0 to 1 are clamped to the ends.
  EXPECT_EQ(s->PointAt(-3), s->PointAt(0));
  EXPECT_EQ(s->PointAt(7), s->PointAt(1));
  EXPECT_NEAR(engine::Vector3::Distance(s->TangentAt(0.3f), {1, 0, 0}), 0, 1e-3);
  // The end has no point after it, yet must still give a direction.
  EXPECT_NEAR(engine::Vector3::Distance(s->TangentAt(1), {1, 0, 0}), 0, 1e-3);
}

TEST(Spline, CurveThroughEveryPointFollowsTheirMoves) {
  engine::Engine engine;
  // A right-angled corner whose chords add up to 10 + 10 = 20. The lower bound leaves a little
  // room for measuring error, the upper one keeps the curve from bulging far out.
  engine::Spline* s = Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  const float bent = s->Length();
  EXPECT_GT(bent, 19.9f);  // at least the chord lengths
  EXPECT_LT(bent, 22);
  // The middle control point lies on the curve.
  float best = 1e9f;
  // With a length near 20, the 201 samples lie about 0.1 apart, so a curve through the point must
  // have a sample well within the 0.2 allowed.
  for (int i = 0; i <= 200; ++i) best = std::min(best, engine::Vector3::Distance(s->PointAt(i / 200.f), {10, 0, 0}));
  EXPECT_LT(best, 0.2f);
  EXPECT_NEAR(engine::Vector3::Distance(s->TangentAt(1), {0, 0, 1}), 0, 0.05f);
  // Now the points lie on one line at 0, 10 and 40. The length was already read once, so 40 also
  // shows that the kept points were refreshed.
  s->GetNode()->Children().back()->SetPosition({40, 0, 0});
  EXPECT_NEAR(s->Length(), 40, 1e-2);
}

TEST(Spline, NoneOrOnePointStaysPut) {
  engine::Engine engine;
  engine::Spline* none = Path({});
  // Without children the path node's own position is the answer, even when it moves after the
  // component was added.
  none->GetNode()->SetPosition({1, 2, 3});
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(none->PointAt(0.5f), (engine::Vector3{1, 2, 3}));
  engine::Spline* one = Path({{4, 0, 4}});
  EXPECT_EQ(one->PointCount(), 1);
  EXPECT_EQ(one->Length(), 0);
  EXPECT_EQ(one->PointAt(0.7f), (engine::Vector3{4, 0, 4}));
}

// The points are kept between reads: every way a point can come to lie elsewhere must be seen.
TEST(Spline, KeptPointsFollowEveryChangeOfTheChildren) {
  // change is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* what;
    void (*change)(engine::Node* path);
    float length;
  };
  // Starting from 0, 10 and 20, each row gives the length after one change. Swapping moves the
  // first point to the end, giving 10, 20, 0: the chords add up to 30, and the curve runs slightly
  // further where it turns back.
  const Case cases[] = {
      {"the path object moves", [](engine::Node* path) { path->SetPosition({5, 0, 0}); }, 20},
      {"the path object scales", [](engine::Node* path) { path->SetLocalScale({2, 2, 2}); }, 40},
      {"its parent stretches it", [](engine::Node* path) { path->Parent()->SetLocalScale({3, 1, 1}); }, 60},
      {"a point moves", [](engine::Node* path) { path->Children().back()->SetPosition({30, 0, 0}); }, 30},
      {"a point is added",
       [](engine::Node* path) {
         engine::Node* c = engine::Node::Create("p3");
         c->SetParent(path);
         c->SetPosition({30, 0, 0});
       },
       30},
      {"a point goes",
       [](engine::Node* path) { engine::DestroyImmediate(path->Children().back()); }, 10},
      {"a point leaves for another parent",
       [](engine::Node* path) { path->Children().back()->SetParent(nullptr); }, 10},
      {"the points swap",
       [](engine::Node* path) { path->Children().front()->SetSiblingIndex(2); }, 30.3613f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine engine;
    // Gives the path a parent, which the stretching row scales.
    engine::Node* top = engine::Node::Create("top");
    engine::Spline* s = Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    s->GetNode()->SetParent(top);
    // This read fills the kept points before the change. Without it the later read would compute
    // them for the first time and prove nothing.
    ASSERT_NEAR(s->Length(), 20, 1e-3);
    c.change(s->GetNode());
    EXPECT_NEAR(s->Length(), c.length, 1e-2);
    // The same curve as one read afresh from where the points are now.
    engine::Node* fresh = engine::Node::Create("fresh");
    // Copies world positions, so any move or scale above the points is already included and the
    // new root needs none of its own.
    for (engine::Node* p : s->GetNode()->Children()) {
      engine::Node* q = engine::Node::Create("q");
      q->SetParent(fresh);
      q->SetPosition(p->Position());
    }
    engine::Spline* again = fresh->AddComponent<engine::Spline>();
    EXPECT_FLOAT_EQ(s->Length(), again->Length());
    EXPECT_EQ(s->PointAt(0.37f), again->PointAt(0.37f));
    EXPECT_EQ(s->PointAt(0), s->GetNode()->Children().front()->Position());
    EXPECT_EQ(s->PointAt(1), s->GetNode()->Children().back()->Position());
  }
}

}  // namespace
