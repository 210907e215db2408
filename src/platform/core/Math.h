#pragma once

#include <algorithm>
#include <cmath>

namespace nuko {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
};

// Colour with float channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

// A rectangle in its own space: x and y of the lower-left corner, then its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(Rect, Rect) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat, Quat) = default;

  static Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  // Euler angles in degrees. Convention used everywhere in Nuko (scene files,
  // rotation tweens, axis tweens): the rotation turns about z first, then x,
  // then y, each about the fixed parent axes (q = qy * qx * qz).
  static Quat fromEuler(Vec3 degrees);
  // Angles read back in [0, 360) for each axis.
  Vec3 toEuler() const;
  Quat normalized() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Vec3 rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
};

// Normalised linear blend of two rotations, taking the shorter way.
Quat nlerp(Quat a, Quat b, float t);

inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace nuko
