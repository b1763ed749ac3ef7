#pragma once
// The engine's plain 2D value types: integer points, float vectors, segments and
// lines. Lengths go through math::fastInvSqrt, as everywhere in the engine.
#include <cstdint>

namespace kavrion {

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  bool isZero() const { return x == 0 && y == 0; }
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Point& other) const { return x != other.x || y != other.y; }
};

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Both components below math::kEpsilon in magnitude.
  bool isZero() const;
  // Component-wise math::lerp.
  static Vector2 lerp(const Vector2& p, const Vector2& q, float t);
  // Scales to length 1; a vector of length kEpsilon or less becomes (0, 1).
  void normalize();
  // Turns the point about the origin by angle radians, in place.
  void rotate(float angle);
};

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // The cross product of the x, y, z parts; w = 0.
  static Vector4 cross(const Vector4& a, const Vector4& b);
};

struct Segment {
  float x1 = 0.0f;  // start
  float y1 = 0.0f;
  float x2 = 0.0f;  // end
  float y2 = 0.0f;

  float length() const;
  // The point of the segment nearest to p (the start for a degenerate segment).
  Vector2 closestPoint(const Vector2& p) const;
};

namespace math {

struct Line {
  float x = 0.0f;  // a point on the line
  float y = 0.0f;
  float dx = 0.0f;  // its direction
  float dy = 0.0f;

  // The line's y at x; a horizontal line gives its point's y, a vertical one false.
  bool getY(float atX, float& outY) const;
};

// The point where two lines cross; false when they are parallel.
bool intersectLines(const Line& a, const Line& b, Vector2& out);

}  // namespace math

}  // namespace kavrion
