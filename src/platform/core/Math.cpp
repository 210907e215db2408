/*
 * Builds, combines and reads back rotations held as quaternions. Angles come in and go out in
 * degrees and are turned into radians only inside. Euler angles are composed from three
 * single-axis turns, and toEuler undoes that same order, so the two must change together. Blending
 * and reading back normalize their result or input, while rotate expects a unit quaternion.
 */
#include "platform/core/Math.h"

#include <numbers>

namespace nuko {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 with the next line.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360.
  if (w >= 360.0f) w = 0.0f;
  return w;
}
}  // namespace

// The axis must have unit length, or the result is not a unit quaternion.
Quat Quat::axisAngle(Vec3 axis, float degrees) {
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::fromEuler(Vec3 d) {
  // The rightmost factor acts on a vector first, hence z, x, y from right to left.
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Quat Quat::normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  // A zero quaternion has no direction to keep; identity avoids the division by zero.
  if (n <= 0.0f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::rotate(Vec3 v) const {
  // v' = q v q^-1, expanded.
  Vec3 u{x, y, z};
  float s = w;
  auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
}

Vec3 Quat::toEuler() const {
  Quat q = normalized();
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // Rounding can push the value slightly past 1, where asin would return NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  // Reached when x is within about 0.26 degrees of straight up or down. There m02 and m22 are
  // close to zero and say little about y, so it is read from m20 and m00 with z taken as 0.
  if (std::abs(sx) > 0.99999f) {
    // Gimbal lock: z folds into y.
    ex = std::asin(sx);
    ey = std::atan2(-m20, m00);
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat nlerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b when the dot product is negative avoids the long
  // way round.
  float sign = dot < 0 ? -1.0f : 1.0f;
  Quat r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
         a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}

}  // namespace nuko
