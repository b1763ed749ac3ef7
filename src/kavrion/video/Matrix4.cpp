// The 4 x 4 product, inverse and identity test the 2D renderers need.
#include "kavrion/video/Matrix4.h"

#include <cmath>
#include <cstring>

namespace kavrion {

namespace {
constexpr float kEpsilon = 1.1920929e-7f;
}

Matrix4 Matrix4::identity() {
  Matrix4 r = zero();
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix4 Matrix4::zero() {
  Matrix4 r;
  // The local matrix starts with indeterminate elements; clearing its bytes gives 0.0f in each,
  // which identity relies on when it sets only the diagonal.
  std::memset(r.m, 0, sizeof r.m);
  return r;
}

// With row vectors, p x (a x b) applies a first and b second. The product is built in a local, so
// assigning it back to one of the operands is fine.
Matrix4 Matrix4::multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

// Adjugate from the 2 x 2 sub-determinants of the upper (s) and lower (c) row pairs.
bool Matrix4::invert(Matrix4& matrix) {
  // This aliases the caller's matrix, so the results are collected in r and written back only
  // after the determinant has passed.
  const float* a = matrix.m;
  float s0 = a[0] * a[5] - a[1] * a[4], s1 = a[0] * a[6] - a[2] * a[4];
  float s2 = a[0] * a[7] - a[3] * a[4], s3 = a[1] * a[6] - a[2] * a[5];
  float s4 = a[1] * a[7] - a[3] * a[5], s5 = a[2] * a[7] - a[3] * a[6];
  float c5 = a[10] * a[15] - a[11] * a[14], c4 = a[9] * a[15] - a[11] * a[13];
  float c3 = a[9] * a[14] - a[10] * a[13], c2 = a[8] * a[15] - a[11] * a[12];
  float c1 = a[8] * a[14] - a[10] * a[12], c0 = a[8] * a[13] - a[9] * a[12];

  float r[16];
  r[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
  r[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
  r[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
  r[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
  r[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
  r[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
  r[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
  r[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
  r[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
  r[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
  r[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
  r[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
  r[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
  r[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
  r[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
  r[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;

  // The first row times the first column of the adjugate, which reuses the cofactors computed
  // above.
  float determinant = a[0] * r[0] + a[1] * r[4] + a[2] * r[8] + a[3] * r[12];
  // The limit is absolute, not relative to the elements: a scale of 0.004 on three axes has a
  // determinant of 6.4e-8 and is refused.
  if (std::fabs(determinant) < kEpsilon) return false;
  float reciprocal = 1.0f / determinant;
  for (int i = 0; i < 16; ++i) matrix.m[i] = r[i] * reciprocal;
  return true;
}

bool Matrix4::isIdentity(const Matrix4& matrix) {
  for (int i = 0; i < 16; ++i) {
    // The diagonal elements sit at 0, 5, 10 and 15, the multiples of 5.
    float expected = (i % 5 == 0) ? 1.0f : 0.0f;
    if (std::fabs(matrix.m[i] - expected) > kEpsilon) return false;
  }
  return true;
}

void Matrix4::transpose(Matrix4& matrix) {
  for (int row = 0; row < 4; ++row) {
    // Starting right of the diagonal swaps each pair once; a full loop would swap every pair back.
    for (int column = row + 1; column < 4; ++column) {
      float t = matrix.at(row, column);
      matrix.at(row, column) = matrix.at(column, row);
      matrix.at(column, row) = t;
    }
  }
}

bool operator==(const Matrix4& a, const Matrix4& b) {
  // Compares bytes, not values, so 0.0f and -0.0f count as different. isIdentity is the test with
  // a tolerance.
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace kavrion
