/*
 * Checks the rotation, matrix and scalar helpers against results worked out by hand. Rotations are
 * judged mainly by where they send an axis, or by comparing whole rotations.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace engine;

namespace {

TEST(Quaternion, EulerOrderIsZThenXThenY) {
  Quaternion q = Quaternion::Euler(90, 90, 0);
  // X first takes forward to down, then Y leaves down alone.
  EXPECT_EQ(q * Vector3::Forward(), Vector3::Down());
  Quaternion r = Quaternion::Euler(0, 90, 90);
  // Z takes right to up, then Y leaves up alone.
  EXPECT_EQ(r * Vector3::Right(), Vector3::Up());
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

// Different angle triples can describe one rotation, so the angles read back are turned into a
// quaternion again and compared there. The angles themselves must lie in [0, 360).
TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{-40.5f, 180, 0}, {-40.5f, -7, 0}, {10, 20, 30},
                           {0, 0, 0},        {89.9f, 45, 0},  {350, 10, 200}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.EulerAngles();
    EXPECT_EQ(Quaternion::Euler(back), q) << e.x << "," << e.y << "," << e.z;
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
  // A negative pitch comes back wrapped: -40.5 + 360 = 319.5.
  Vector3 e = Quaternion::Euler(-40.5f, 180, 0).EulerAngles();
  EXPECT_NEAR(e.x, 319.5f, 1e-3f);
  EXPECT_NEAR(e.y, 180.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST(Quaternion, LookRotationAndInverse) {
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  EXPECT_EQ(q * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 30, 0)), 30.0f, 1e-3f);
}

TEST(Quaternion, LerpBlendsTheShortWayAndStaysUnit) {
  const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 50, 0);
  EXPECT_EQ(Quaternion::Lerp(a, b, 0), a);
  EXPECT_EQ(Quaternion::Lerp(a, b, 1), b);
  EXPECT_EQ(Quaternion::Lerp(a, b, 5), b);  // clamped
  // The negated end is the same rotation: the blend still takes the 40 degree way.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // Halfway from 10 to 50 degrees is 30, which is 20 away from a. Without a sign flip the blend
  // would head the long way round, and without normalising its length would fall below 1.
  const Quaternion mid = Quaternion::Lerp(a, negB, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(a, mid), 20.0f, 0.1f);
}

TEST(Matrix, InverseUndoesTrs) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{5, -6, 7};
  // The uneven scale matters here: the inverse has to undo scale, rotation and translation in the
  // reverse order.
  EXPECT_EQ(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Mathf, ClampLerpAndRect) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  // The factor 2 is clamped to 1, so the result is the end value.
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
  // The short way across the wrap: 10 - 350 = -340, and adding 360 gives 20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_TRUE(Rect(0, 0, 10, 10).Contains({5, 5}));
  // The far edge is outside the rectangle, so x = 10 is not contained.
  EXPECT_FALSE(Rect(0, 0, 10, 10).Contains({10, 5}));
}

}  // namespace
