// kavrion::Vector2, Vector4, Segment and math::Line operations.
#include "kavrion/core/Geometry.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"

namespace kavrion {

bool Vector2::isZero() const {
  return std::fabs(x) < math::kEpsilon && std::fabs(y) < math::kEpsilon;
}

Vector2 Vector2::lerp(const Vector2& p, const Vector2& q, float t) {
  return {math::lerp(p.x, q.x, t), math::lerp(p.y, q.y, t)};
}

void Vector2::normalize() {
  float squared = x * x + y * y;
  // Squared length times inverse root gives the length; a zero vector yields 0 and takes the
  // fallback. For (3, 4), 25 gives about 5, hence roughly (0.6, 0.8).
  float length = squared * math::fastInvSqrt(squared);
  if (length > math::kEpsilon) {
    float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
  } else {
    x = 0.0f;
    y = 1.0f;
  }
}

void Vector2::rotate(float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  // Both results are computed before either member is written, since each needs the old x and y.
  float rx = x * c - y * s;
  float ry = x * s + y * c;
  x = rx;
  y = ry;
}

Vector4 Vector4::cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Segment::length() const {
  float dx = x2 - x1;
  float dy = y2 - y1;
  float squared = dx * dx + dy * dy;
  return squared * math::fastInvSqrt(squared);
}

Vector2 Segment::closestPoint(const Vector2& p) const {
  Vector2 d{x2 - x1, y2 - y1};
  float squared = d.x * d.x + d.y * d.y;
  // Also keeps normalize away from its (0, 1) fallback, which would be a false direction here.
  if (squared < math::kEpsilon) return {x1, y1};
  Vector2 u = d;
  u.normalize();
  // Distance along the segment from its start: from (0, 0) to (10, 0), p = (4, 3) gives about 4.
  float t = u.x * (p.x - x1) + u.y * (p.y - y1);
  if (t <= 0.0f) return {x1, y1};
  // Comparing squares is valid only because t is positive by now.
  if (squared <= t * t) return {x2, y2};
  return {x1 + u.x * t, y1 + u.y * t};
}

namespace math {

bool Line::getY(float atX, float& outY) const {
  // Tested before dx, so a zero direction also yields y.
  if (std::fabs(dy) < kEpsilon) {
    outY = y;
    return true;
  }
  if (std::fabs(dx) < kEpsilon) return false;
  outY = dy / dx * (atX - x) + y;
  return true;
}

bool intersectLines(const Line& a, const Line& b, Vector2& out) {
  float denominator = a.dx * b.dy - a.dy * b.dx;
  // Either sign of the cross product means the directions differ.
  if (std::fabs(denominator) < kEpsilon) return false;
  // Measured in multiples of a's direction, so it may be negative or above 1.
  float t = ((b.x - a.x) * b.dy - (b.y - a.y) * b.dx) / denominator;
  out = {a.x + a.dx * t, a.y + a.dy * t};
  return true;
}

}  // namespace math

}  // namespace kavrion
