// Matrix4 product, inverse and identity test; the orthographic camera's mapping.
#include <gtest/gtest.h>

#include "kavrion/video/Matrix4.h"
#include "kavrion/video/render2d/Camera.h"

namespace kavrion {
namespace {

// Checks the matrix arithmetic with small hand-computed matrices, then the camera that builds on
// it. Elements are stored row after row and points are row vectors, so a translation sits in
// elements 12 to 14. The matrix tests build their inputs here from 16 values in reading order,
// while the camera tests send points through the finished view-projection matrix with project and
// compare the clip coordinates.
Matrix4 fromRows(std::initializer_list<float> values) {
  Matrix4 m;
  int i = 0;
  for (float v : values) m.m[i++] = v;
  return m;
}

// The limit is inclusive: 1.0000001f is stored as 1 + 2^-23, the next float above 1, and still
// passes. Elements 0 and 5 are compared with 1, elements 1 and 12 with 0.
TEST(Matrix4Test, IdentityAllowsOneEpsilonOnEveryElement) {
  struct Case {
    int element;
    float value;
    bool identity;
  } cases[] = {{0, 1.0000001f, true}, {0, 1.001f, false}, {5, 0.9999999f, true},
               {1, 1e-7f, true},     {1, 1e-6f, false},  {12, -0.001f, false}};
  for (const Case& c : cases) {
    Matrix4 m = Matrix4::identity();
    m.m[c.element] = c.value;
    EXPECT_EQ(Matrix4::isIdentity(m), c.identity) << c.element << " = " << c.value;
  }
}

TEST(Matrix4Test, MultiplyIsRowTimesColumn) {
  Matrix4 a = fromRows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1});
  Matrix4 b = fromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1});
  Matrix4 r = Matrix4::multiply(a, b);
  // The last row is 3*2+1 = 7, 4*3+1 = 13 and 5*4+1 = 21. The first row tells the operand order: a
  // times b gives 2, 6 where b times a would give 2, 4.
  Matrix4 expected = fromRows({2, 6, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 13, 21, 1});
  EXPECT_EQ(r, expected);
}

TEST(Matrix4Test, InverseTimesMatrixIsTheIdentity) {
  Matrix4 m = fromRows({2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 1, 4, 0, 10, -20, 3, 1});
  // The inverse is computed in place, so the original is kept for the product.
  Matrix4 inverse = m;
  ASSERT_TRUE(Matrix4::invert(inverse));
  Matrix4 product = Matrix4::multiply(m, inverse);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(Matrix4Test, SingularInverseIsRefusedAndLeavesTheMatrixUnchanged) {
  Matrix4 zeroRow = Matrix4::identity();
  zeroRow.m[4] = zeroRow.m[5] = zeroRow.m[6] = zeroRow.m[7] = 0.0f;
  Matrix4 tiny = Matrix4::identity();
  // The determinant is 1e-8, small but not zero, so the refusal must use a tolerance and not an
  // exact comparison with zero.
  tiny.m[0] = 1e-8f;
  for (Matrix4 m : {zeroRow, tiny, Matrix4::zero()}) {
    Matrix4 before = m;
    EXPECT_FALSE(Matrix4::invert(m));
    EXPECT_EQ(m, before);
  }
}

TEST(Matrix4Test, TransposeSwapsRowsAndColumns) {
  Matrix4 m = fromRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  Matrix4::transpose(m);
  EXPECT_EQ(m, fromRows({0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}));
}

// p' = (x, y, z, 1) x M, divided by w.
void project(const Matrix4& m, float x, float y, float z, float out[3]) {
  float in[4] = {x, y, z, 1.0f};
  float r[4] = {};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 4; ++k) r[c] += in[k] * m.at(k, c);
  }
  for (int i = 0; i < 3; ++i) out[i] = r[i] / r[3];
}

TEST(CameraTest, NewCameraLooksDownZFromTheOrigin) {
  video::Camera camera;
  EXPECT_EQ(camera.width, 1u);
  EXPECT_EQ(camera.height, 1u);
  EXPECT_TRUE(Matrix4::isIdentity(camera.world));
  EXPECT_EQ(camera.projection.m[15], 1.0f);
  EXPECT_EQ(camera.target.z, 1.0f);
}

TEST(CameraTest, OrthographicMappingOfCornersAndCentre) {
  video::Camera camera;
  camera.zNear = 0.0f;
  camera.zFar = 1.0f;
  camera.width = 1366;
  camera.height = 768;
  // Eye and target share x and y, half of 1366 and 768, so world units match pixels counted from
  // the top left corner. For x = 0, (0 - 683) * 2 / 1366 = -1; y is flipped, so y = 0 gives +1.
  // With near 0 and far 1, z passes through unchanged.
  camera.eye.x = camera.target.x = 683.0f;
  camera.eye.y = camera.target.y = 384.0f;
  camera.eye.z = 0.0f;
  camera.target.z = 1.0f;
  camera.update();
  struct Case {
    float x, y, z;
    float clip[3];
  } cases[] = {{683, 384, 0, {0, 0, 0}},     {0, 0, 0, {-1, 1, 0}},
               {1366, 768, 0, {1, -1, 0}},   {1366, 0, 0.5f, {1, 1, 0.5f}},
               {0, 768, 1, {-1, -1, 1}}};
  for (const Case& c : cases) {
    float out[3];
    project(camera.viewProjection, c.x, c.y, c.z, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.clip[i], 1e-5f) << c.x << "," << c.y;
  }
  Matrix4 transposed = camera.viewProjection;
  Matrix4::transpose(transposed);
  EXPECT_EQ(camera.viewProjectionTransposed, transposed);
}

TEST(CameraTest, SingularWorldLeavesViewEqualToWorld) {
  video::Camera camera;
  // A zero world has no inverse. The view must then equal the world, in line with the rule that a
  // refused inversion leaves its matrix as it was.
  camera.world = Matrix4::zero();
  camera.updateMatrices();
  EXPECT_EQ(camera.view, camera.world);
}

}  // namespace
}  // namespace kavrion
