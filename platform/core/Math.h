/*
 * Supplies the small value types for geometry and colour, passed mostly by value, together with
 * the scalar helpers they share. Degrees become radians only inside the trigonometric functions,
 * and inputs too short to have a direction give zero or identity instead of a division by nearly
 * zero. Quaternion products, matrix products and TRS agree on one order: the right-hand operand
 * acts first, so a parent stands to the left of its child. Vector, quaternion and colour equality
 * is tolerant, so use SameBits where an exact match is needed, as for cache keys.
 */
#pragma once
// Vectors, quaternions, colours, rectangles and 4x4 matrices with game-engine conventions:
// left-handed (Y up, Z forward), angles in degrees at the API, Euler order "Z, then X, then Y".
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

// Bit-for-bit equality of records of floats (0 and -0 differ, a NaN equals itself), without a call.
template <typename T>
[[gnu::always_inline]] inline bool SameBits(const T& a, const T& b) {
  // bit_cast needs source and target of equal size, so a type whose size is no multiple of four
  // bytes is refused here with a clear error.
  static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
  using Words = std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>;
  return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// This is the smallest normal float, not the gap between 1 and the next float, so it is far too
// small to serve alone as a tolerance for ordinary values.
inline constexpr float Epsilon = 1.17549435e-38f;

// A NaN fails both comparisons and comes back unchanged. The bounds must be in order, lo <= hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works with the ends in either order: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal
// ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing exactly on the target once it is in reach prevents overshoot and jitter around it. A
  // negative maxDelta never passes this test and moves away from the target.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand: near 1000 it is about 0.001. The floor of eight
  // Epsilon keeps it above zero, so that 0 against 0 still passes the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Wraps an angle in degrees into [-180, 180).
inline float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first operand, hence the two corrections. From 350 to 10: -340,
  // plus 360 gives 20. From 10 to 350: 340, minus 360 gives -20.
  float d = std::fmod(target - current, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float Repeat(float t, float length) {
  // floor rather than truncation makes negative input wrap upwards: for t = -1 and length 3, floor
  // gives -1 and the result is -1 + 3 = 2. The clamp catches rounding just outside the range. The
  // length must not be zero.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }  // halves to even
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Equality is approximate, as game code compares positions.
  bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
  bool operator!=(Vector2 o) const { return !(*this == o); }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Below this length the direction is mostly rounding noise, so the result is the zero vector;
    // callers that need a unit vector must check for it.
    return m > 1e-5f ? *this / m : Zero();
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, since lifting to z = 0 loses nothing; the way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  // The limit is on the squared distance, so points closer than 1e-5 are equal. This is not
  // transitive: a may equal b and b equal c while a differs from c, so do not build hashing or
  // ordering on it.
  bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
  bool operator!=(Vector3 o) const { return !(*this == o); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the operands sets the sign: Right x Up = (0, 0, 1 * 1) = Forward, and Up x Right
  // is Back.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.Magnitude();
    // The separate zero test matters when maxDelta is negative: m = 0 is then not <= maxDelta and
    // would reach the division below.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    // One square root of the product replaces two separate lengths.
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN, so
    // it is clamped first.
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(Vector4 o) const {
    Vector4 d = *this - o;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
  }
  bool operator!=(Vector4 o) const { return !(*this == o); }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Hamilton product: a * b rotates by b first and then by a. It does not commute, so swapping the
  // factors changes the result.
  constexpr Quaternion operator*(Quaternion r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
  }
  // Rotates without building a matrix and assumes a unit quaternion. For 90 degrees about Y, q =
  // (0, 0.707, 0) and w = 0.707; v = (0, 0, 1) gives t = (1.414, 0, 0), then (0, 0, 1) + (1, 0, 0)
  // + (0, 0, -1) = (1, 0, 0), so Forward turns to Right.
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  // Same rotation (q and -q are equal).
  bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
  bool operator!=(Quaternion o) const { return !(*this == o); }

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  Quaternion Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
  }
  // Equals the inverse only for unit length; Inverse also divides by the squared length and so
  // handles other lengths.
  constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }
  static Quaternion Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < 1e-12f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // A quaternion stores half the angle, because it is applied on both sides of the vector.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation about Z, then X, then Y (degrees).
  static Quaternion Euler(float ex, float ey, float ez) {
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // Read from right to left: Z acts first, then X, then Y. EulerAngles depends on this exact
    // order.
    return qy * qx * qz;
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360), inverse of Euler().
  Vector3 EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix entries of q (row, column).
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    // For this order, row 1 column 2 is -sin X. The clamp keeps asin in its domain after rounding.
    // asin covers only -90 to 90, so a larger X comes back as another triple for the same
    // rotation: Euler(120, 0, 0) gives sin X = 0.866 and returns (60, 180, 180).
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ax, ay, az;
    // Both atan2 pairs carry a factor cos X. Within about 0.26 degrees of straight up or down it
    // nearly vanishes and Y and Z can no longer be told apart, hence the other branch.
    if (std::fabs(sx) < 0.99999f) {
      float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
      float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
      ax = std::asin(sx);
      ay = std::atan2(m02, m22);
      az = std::atan2(m10, m11);
    } else {
      // Gimbal lock: fold Z into Y.
      float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
      ax = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
      // With X at plus or minus 90 only a combination of Y and Z is determined. Once Z is set to
      // 0, m00 is cos Y and m20 is -sin Y.
      ay = std::atan2(-m20, m00);
      az = 0;
    }
    // Values within 1e-4 below 360 become 0, so that a rounding error such as -0.00001 reads as 0
    // and not as 359.99999.
    auto wrap = [](float deg) {
      float d = std::fmod(deg, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 360.0f - 1e-4f) d = 0;
      return d;
    };
    return {wrap(ax * Mathf::Rad2Deg), wrap(ay * Mathf::Rad2Deg), wrap(az * Mathf::Rad2Deg)};
  }

  // Rotation from one direction to another.
  static Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.Normalized(), t = to.Normalized();
    float d = Vector3::Dot(f, t);
    if (d < -0.999999f) {
      // Opposite directions have no unique axis and their cross product vanishes, so a
      // perpendicular one is chosen. If f lies along X, the product with Right vanishes too and Up
      // is used.
      Vector3 axis = Vector3::Cross(Vector3::Right(), f);
      if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), f);
      return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // The cross product has length sin a and the last part is 1 + cos a; normalising gives the
    // sine and cosine of a / 2 without trigonometry. For a right angle, lengths 1 and 1 become
    // 0.707 and 0.707. A zero input direction ends as identity.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
  }
  // Looks along forward with up as close to upwards as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up()) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(upwards, f).Normalized();
    // A zero right vector means upwards is zero or parallel to forward. The roll is then
    // undefined, so the shortest turn from Forward is used.
    if (r.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // Matrix to quaternion. The branch taken is one whose divisor s stays well above zero: s is
    // four times the component computed as 0.25 * s, and the other three follow from sums or
    // differences of mirrored entries.
    float tr = m00 + m11 + m22;
    Quaternion q;
    if (tr > 0) {
      float s = std::sqrt(tr + 1.0f) * 2;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      // Example: looking along (0, 0, -1) gives a diagonal of -1, 1, -1, so the trace is -1 and
      // this branch runs: s = sqrt(4) * 2 = 4 and y = 1, a half turn about Y.
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
  }
  static float Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, so the result lies within 0 to 180. The
    // cap keeps acos in its domain.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Rotations closer than about 0.16 degrees give exactly 0, and RotateTowards relies on that
    // exact value to stop.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
  }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation but lie on opposite sides of the sphere; flipping one makes
    // the blend take the shorter way.
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the division below would lose
    // precision. The arc is so short here that a straight blend is as good.
    if (d > 0.9995f) {
      return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}
          .Normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights move along the arc at constant speed. For a 90 degree turn th is 45 degrees, so
    // at t = 0.5 both are 0.383 / 0.707 = 0.541. Both inputs should be unit length, as d is used
    // directly as a cosine.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Normalised linear blend along the shorter way (t clamped to 0..1): cheaper than Slerp, and
  // the same at the ends.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below, and returns the exact target instead of a rounded blend.
    if (angle == 0.0f) return to;
    // The share of the remaining angle: 90 degrees to go with a step of 30 gives t = 1/3. The cap
    // at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
  }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 0..255 channels.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    // Dividing by 255 maps the full byte exactly to 1; 128 becomes about 0.502.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Alpha is multiplied along with the colour, and nothing is clamped, so factors above 1 give
  // channels above 1.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator==(Color o) const {
    // The tolerance per channel is far below one byte step (1 / 255 = 0.0039), so colours made
    // from different bytes stay different.
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
  }
  bool operator!=(Color o) const { return !(*this == o); }
};

// Axis-aligned rectangle: position is its minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // Width and height may be negative, and these four accessors sort the edges: x = 10 with width
  // -4 gives XMin 6 and XMax 10.
  constexpr float XMin() const { return std::min(x, x + width); }
  constexpr float XMax() const { return std::max(x, x + width); }
  constexpr float YMin() const { return std::min(y, y + height); }
  constexpr float YMax() const { return std::max(y, y + height); }
  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vector2 p) const {
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border of two adjoining rectangles lies in just one of them. An empty rectangle contains
    // nothing.
    return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
  }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
  }
  // Compares the stored fields exactly, so the same area written with a negative width is not
  // equal.
  constexpr bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// Column-vector convention: m[row][col], points transform as M * p.
struct Matrix4x4 {
  // Starts as identity, and TRS relies on this: it leaves the bottom row untouched at 0, 0, 0, 1.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 o;
    float x = r.x, y = r.y, z = r.z, w = r.w;
    // The rotation matrix of a unit quaternion; r is not normalised here, so another length would
    // distort the result.
    float c[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                     {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                     {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    float sc[3] = {s.x, s.y, s.z};
    // Scaling whole columns puts the scale to the right of the rotation: a point is scaled first,
    // then turned, then moved.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) o.m[i][j] = c[i][j] * sc[j];
    o.m[0][3] = t.x;
    o.m[1][3] = t.y;
    o.m[2][3] = t.z;
    return o;
  }
  // The product applies b first and this matrix second, so a world matrix is parent * child.
  Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 o;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[i][k] * b.m[k][j];
        o.m[i][j] = s;
      }
    return o;
  }
  Vector3 MultiplyPoint(Vector3 p) const {
    float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // Divides by w only for projective matrices. With w = 0 there is no finite point, and the
    // undivided coordinates are returned.
    return w != 0.0f && w != 1.0f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
  }
  // Ignores the bottom row, so it suits matrices made of translation, rotation and scale only, and
  // saves the division.
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // Leaves out the translation column, so directions and offsets do not shift; scale still
  // applies, so the length can change.
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // General inverse; the zero matrix when singular.
  Matrix4x4 Inverse() const;
};

inline Matrix4x4 Matrix4x4::Inverse() const {
  // Views the matrix as 16 floats row by row, so a[4 * row + col] is m[row][col]. Each entry below
  // is a signed 3x3 determinant, written already transposed, so only the division by the
  // determinant remains.
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row: inv[0], inv[4], inv[8] and inv[12] are the cofactors of a[0] to
  // a[3]. A scale by 2 gives 2 * 4 = 8, and the first entry becomes 4 / 8 = 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 o;
  // Only an exact zero counts as singular; a nearly singular matrix is still inverted, with very
  // large entries.
  if (det == 0.0f) {
    for (auto& row : o.m)
      for (float& v : row) v = 0;
    return o;
  }
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) (&o.m[0][0])[i] = inv[i] * id;
  return o;
}

}  // namespace engine
