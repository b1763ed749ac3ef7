// kavrion::Matrix3: product, transform setters and the cofactor inverse.
#include "kavrion/core/Matrix3.h"

#include <cmath>

#include "kavrion/core/MathUtils.h"

namespace kavrion {

// Builds, inverts and applies 2D affine transforms for points taken as row vectors, so in
// multiply(a, b) the effect of a comes first. setTransform joins scale and rotation through
// multiply and writes the translation row last. transform applies the result to a point without
// reading the third column.
Matrix3 Matrix3::multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
  }
  return r;
}

void Matrix3::setTransform(const Vector2& scale, float angle, const Vector2& translation) {
  Matrix3 s;
  s.m[0][0] = scale.x;
  s.m[1][1] = scale.y;
  Matrix3 r;
  r.setRotation(angle);
  *this = multiply(s, r);
  m[2][0] = translation.x;
  m[2][1] = translation.y;
  m[2][2] = 1.0f;
}

void Matrix3::setRotation(float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  *this = Matrix3();
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
}

bool Matrix3::invert() {
  // Cofactors c[i][j] of element (i, j).
  float c[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // r0 and r1 are the two rows other than i: 1 and 2 for 0, 0 and 2 for 1, 0 and 1 for 2.
      int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
      int c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
      float minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
      c[i][j] = ((i + j) % 2 == 0) ? minor : -minor;
    }
  }
  float det = m[0][0] * c[0][0] + m[1][0] * c[1][0] + m[2][0] * c[2][0];
  if (std::fabs(det) <= math::kEpsilon) return false;
  float inverse = 1.0f / det;
  for (int i = 0; i < 3; ++i) {
    // The inverse is the transposed cofactors over det; c is complete by now, so m can be
    // overwritten in place.
    for (int j = 0; j < 3; ++j) m[i][j] = c[j][i] * inverse;
  }
  return true;
}

Vector2 Matrix3::transform(const Vector2& p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
}

}  // namespace kavrion
