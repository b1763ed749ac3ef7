#pragma once
// A 3 x 3 float matrix, row by row. Points are row vectors multiplied from the left,
// so the third row holds the translation.
#include "kavrion/core/Geometry.h"

namespace kavrion {

struct Matrix3 {
  float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

  static Matrix3 identity() { return Matrix3(); }
  // The product a x b.
  static Matrix3 multiply(const Matrix3& a, const Matrix3& b);

  // scale(sx, sy) x rotation(angle), then the third row set to (tx, ty, 1).
  void setTransform(const Vector2& scale, float angle, const Vector2& translation);
  // The identity with cos and sin of angle in the upper 2 x 2 block.
  void setRotation(float angle);
  // Inverts in place; false and unchanged when |det| <= kEpsilon.
  bool invert();

  // (p.x, p.y, 1) x this.
  Vector2 transform(const Vector2& p) const;
};

}  // namespace kavrion
