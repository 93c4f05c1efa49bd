// World values are cached per object: every change up the parent chain must show in the next read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

// The child starts at world (1, 0, 1) under parent and grand. other stands apart, moved and
// turned, so that re-parenting to it changes every part of the pose that is not explicitly kept.
struct Chain {
  Node* grand;   // root at the origin
  Node* parent;  // local (1, 0, 0)
  Node* child;   // local (0, 0, 1)
  Node* other;   // another root at (10, 0, 0), yawed 90 degrees
};

// Reads every world value of the chain, so each one is cached before the change.
void ReadAll(const Chain& c) {
  for (Node* n : {c.grand, c.parent, c.child, c.other}) {
    (void)n->Position();
    (void)n->Rotation();
    (void)n->LossyScale();
    (void)n->TransformPoint({1, 2, 3});
    (void)n->InverseTransformPoint({1, 2, 3});
  }
}

// One change and the child's expected world values after it. A change may call ReadAll between its
// own steps, so that the last step meets a filled cache.
struct Case {
  std::string name;
  std::function<void(const Chain&)> change;
  Vector3 position;      // the child's world position after the change
  Vector3 euler;         // its world rotation
  Vector3 scale;         // its lossy scale
  Vector3 forwardPoint;  // TransformPoint(0, 0, 1)
};

TEST(TransformCache, WorldValuesFollowEveryChangeOnTheChain) {
  // Yaw 90 maps +Z to +X and +X to -Z.
  const Case cases[] = {
      {"parent moved", [](const Chain& c) { c.parent->SetLocalPosition({2, 0, 0}); }, {2, 0, 1}, {0, 0, 0},
       {1, 1, 1}, {2, 0, 2}},
      {"grandparent rotated", [](const Chain& c) { c.grand->SetEulerAngles({0, 90, 0}); }, {1, 0, -1},
       {0, 90, 0}, {1, 1, 1}, {2, 0, -1}},
      {"grandparent scaled", [](const Chain& c) { c.grand->SetLocalScale({2, 3, 4}); }, {2, 0, 4}, {0, 0, 0},
       {2, 3, 4}, {2, 0, 8}},
      {"child re-parented, world pose kept, new parent moved",
       [](const Chain& c) {
         c.child->SetParent(c.other, true);
         // Fills the cache under the new parent. The move that follows must then reach the child
         // through the new link, lifting it from (1, 0, 1) to (1, 5, 1).
         ReadAll(c);
         c.other->SetLocalPosition({10, 5, 0});
       },
       {1, 5, 1}, {0, 0, 0}, {1, 1, 1}, {1, 5, 2}},
      {"child re-parented, local pose kept", [](const Chain& c) { c.child->SetParent(c.other, false); },
       {11, 0, 0}, {0, 90, 0}, {1, 1, 1}, {12, 0, 0}},
      {"parent re-parented, local pose kept", [](const Chain& c) { c.parent->SetParent(c.other, false); },
       {11, 0, -1}, {0, 90, 0}, {1, 1, 1}, {12, 0, -1}},
      {"parent detached to the root, world pose kept, grandparent moved",
       [](const Chain& c) {
         c.parent->SetParent(nullptr, true);
         ReadAll(c);
         // The parent no longer hangs below grand, so this move must leave parent and child where
         // they are.
         c.grand->SetLocalPosition({0, 7, 0});
       },
       {1, 0, 1}, {0, 0, 0}, {1, 1, 1}, {1, 0, 2}},
      {"child placed in world space after its parent moved",
       [](const Chain& c) {
         c.parent->SetLocalPosition({3, 0, 0});
         // With the parent at x = 3, the world origin becomes local (-3, 0, 0).
         c.child->SetPosition({0, 0, 0});
         ReadAll(c);
         // Doubling puts the parent at x = 6 and the child's offset at -6, so the child stays at
         // the origin. Only its scale and forward point show the change.
         c.grand->SetLocalScale({2, 2, 2});
       },
       {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 2}},
      {"child rotated in world space under a rotated grandparent",
       [](const Chain& c) {
         c.grand->SetEulerAngles({0, 90, 0});
         // No world rotation under a parent yawed by 90 means a local yaw of -90. Once grand turns
         // back below, that local yaw is what remains in world space.
         c.child->SetRotation(Quaternion::Identity());
         ReadAll(c);
         c.grand->SetEulerAngles({0, 0, 0});
       },
       {1, 0, 1}, {0, -90, 0}, {1, 1, 1}, {0, 0, 1}},
      {"parent moved, then grandparent spun in world space",
       [](const Chain& c) {
         c.parent->SetLocalPosition({2, 0, 0});
         ReadAll(c);
         // The child is at (2, 0, 1) before this. A yaw of 90 takes x to -z and z to x, giving (1,
         // 0, -2).
         c.grand->Rotate({0, 90, 0}, true);
       },
       {1, 0, -2}, {0, 90, 0}, {1, 1, 1}, {2, 0, -2}},
      {"parent set to where it is, then turned in place",
       [](const Chain& c) {
         // This and the next line write the values already held. Such writes must not keep the
         // real turn below from reaching the child.
         c.parent->SetLocalPosition({1, 0, 0});
         c.grand->SetEulerAngles({0, 0, 0});
         ReadAll(c);
         // The child's local offset (0, 0, 1) now points along +X, so it lands at (1, 0, 0) + (1,
         // 0, 0) = (2, 0, 0).
         c.parent->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
       },
       {2, 0, 0}, {0, 90, 0}, {1, 1, 1}, {3, 0, 0}},
      {"the same angles set again after the grandparent turned back",
       [](const Chain& c) {
         c.grand->SetEulerAngles({0, 90, 0});
         // Facing straight ahead in the world takes a local yaw of -90 here.
         c.child->SetEulerAngles({0, 0, 0});
         ReadAll(c);
         c.grand->SetEulerAngles({0, 0, 0});
         // The same angles as last time, but grand has turned since and the child's world yaw is
         // now -90. The setter must not take this for a repeat and skip it; the local yaw has to
         // change to 0.
         c.child->SetEulerAngles({0, 0, 0});
       },
       {1, 0, 1}, {0, 0, 0}, {1, 1, 1}, {1, 0, 2}},
      {"the same world rotation set again after moving to the root",
       [](const Chain& c) {
         c.child->SetParent(c.other, false);
         c.child->SetRotation(Quaternion::Identity());
         ReadAll(c);
         // Keeping the local pose carries the local yaw of -90 to the root, where it becomes the
         // world yaw. The identity set next equals the last one set, yet still has work to do.
         c.child->SetParent(nullptr, false);
         c.child->SetRotation(Quaternion::Identity());
       },
       {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new engine for each case, so no node or cached value carries over.
    Engine engine;
    Chain c{Node::Create("grand"), Node::Create("parent"), Node::Create("child"), Node::Create("other")};
    // Local poses are set after linking, and false keeps the link itself from adjusting them.
    c.parent->SetParent(c.grand, false);
    c.parent->SetLocalPosition({1, 0, 0});
    c.child->SetParent(c.parent, false);
    c.child->SetLocalPosition({0, 0, 1});
    c.other->SetPosition({10, 0, 0});
    c.other->SetEulerAngles({0, 90, 0});
    // Caches all values before the change; otherwise a missed refresh would go unseen.
    ReadAll(c);
    k.change(c);
    EXPECT_EQ(c.child->Position(), k.position);
    EXPECT_EQ(c.child->Rotation(), Quaternion::Euler(k.euler));
    EXPECT_EQ(c.child->LossyScale(), k.scale);
    EXPECT_EQ(c.child->TransformPoint({0, 0, 1}), k.forwardPoint);
    EXPECT_EQ(c.child->InverseTransformPoint(k.forwardPoint), Vector3(0, 0, 1));
    // The difference still carries the scale, for example (0, 0, 4) with grand scaled by (2, 3,
    // 4), so it is normalized before comparing with the unit forward vector.
    EXPECT_EQ(c.child->Forward(), (k.forwardPoint - k.position).Normalized());
    // Read twice: the second read comes from the cache filled by the first.
    EXPECT_EQ(c.child->Position(), k.position);
    EXPECT_EQ(c.child->InverseTransformPoint(k.forwardPoint), Vector3(0, 0, 1));
  }
}

}  // namespace
