#pragma once
// A 4 x 4 float matrix, row by row. Points are row vectors multiplied from the
// left (p' = p x M), so the fourth row holds the translation.
namespace kavrion {

class Matrix4 {
 public:
  static Matrix4 identity();
  static Matrix4 zero();

  // a x b, in single precision.
  static Matrix4 multiply(const Matrix4& a, const Matrix4& b);
  // In place; false and the matrix unchanged when |determinant| < float epsilon.
  static bool invert(Matrix4& m);
  // Every element within float epsilon of the identity's.
  static bool isIdentity(const Matrix4& m);
  static void transpose(Matrix4& m);

  float& at(int row, int column) { return m[row * 4 + column]; }
  float at(int row, int column) const { return m[row * 4 + column]; }

  float m[16];
};

bool operator==(const Matrix4& a, const Matrix4& b);
inline bool operator!=(const Matrix4& a, const Matrix4& b) { return !(a == b); }

}  // namespace kavrion
