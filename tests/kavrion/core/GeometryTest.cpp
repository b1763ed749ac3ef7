/*
 * Checks the 2D geometry helpers by small cases that can be worked out by hand: points, vectors,
 * segments and lines first, then the 3x3 matrix. Results that pass through the fast length,
 * trigonometry or a division are mostly compared with a tolerance, simple ones exactly. Several
 * tests pin down what degenerate input gives, such as a zero-length segment, parallel lines or a
 * singular matrix.
 */
#include "kavrion/core/Geometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Matrix3.h"

namespace kavrion {
namespace {

TEST(GeometryTest, PointComparisons) {
  EXPECT_TRUE((Point{0, 0}).isZero());
  EXPECT_FALSE((Point{0, 1}).isZero());
  EXPECT_TRUE((Point{1, 2}) != (Point{1, 3}));
  EXPECT_TRUE((Point{1, 2}) != (Point{0, 2}));
  EXPECT_FALSE((Point{1, 2}) != (Point{1, 2}));
}

TEST(GeometryTest, Vector2IsZeroBelowEpsilon) {
  EXPECT_TRUE((Vector2{1e-8f, -1e-8f}).isZero());
  // The limit is strict: a component equal to kEpsilon already counts as nonzero.
  EXPECT_FALSE((Vector2{0.0f, math::kEpsilon}).isZero());
}

TEST(GeometryTest, NormalizeUsesTheFastLengthAndFallsBackToDown) {
  Vector2 v{3.0f, 4.0f};
  v.normalize();
  // The fast length is good to about 2e-5.
  EXPECT_NEAR(v.x, 0.6f, 5e-5f);
  EXPECT_NEAR(v.y, 0.8f, 5e-5f);
  // Too short to give a usable direction, so the result is the fixed unit vector (0, 1).
  Vector2 tiny{1e-8f, 0.0f};
  tiny.normalize();
  EXPECT_EQ(tiny.x, 0.0f);
  EXPECT_EQ(tiny.y, 1.0f);
}

TEST(GeometryTest, RotateTurnsTheEmitterDirection) {
  Vector2 up{0.0f, -1.0f};
  // A positive angle takes (x, y) to (x cos - y sin, x sin + y cos), so (0, -1) becomes (1, 0).
  up.rotate(math::kPi / 2);
  EXPECT_NEAR(up.x, 1.0f, 1e-6f);
  EXPECT_NEAR(up.y, 0.0f, 1e-6f);
}

TEST(GeometryTest, Vector2LerpFollowsTheScalarRules) {
  Vector2 p{0.0f, 10.0f}, q{4.0f, 20.0f};
  Vector2 mid = Vector2::lerp(p, q, 0.5f);
  EXPECT_EQ(mid.x, 2.0f);
  EXPECT_EQ(mid.y, 15.0f);
  EXPECT_EQ(Vector2::lerp(p, q, 1e-8f).y, 10.0f);
  // A factor above 1 is held at the end point; unclamped it would give 30.
  EXPECT_EQ(Vector2::lerp(p, q, 2.0f).y, 20.0f);
}

TEST(GeometryTest, Vector4CrossIgnoresW) {
  Vector4 z = Vector4::cross({1, 0, 0, 5}, {0, 1, 0, 7});
  EXPECT_EQ(z.x, 0.0f);
  EXPECT_EQ(z.y, 0.0f);
  EXPECT_EQ(z.z, 1.0f);
  EXPECT_EQ(z.w, 0.0f);
}

// The point is projected onto the segment and the distance along it is limited to the range from 0
// to the length. For x = 12 the projection 12 is cut to 10.
TEST(GeometryTest, SegmentLengthAndClosestPoint) {
  Segment s{0.0f, 0.0f, 10.0f, 0.0f};
  EXPECT_NEAR((Segment{0, 0, 3, 4}).length(), 5.0f, 1e-4f);
  struct Case {
    Vector2 p;
    Vector2 closest;
  };
  const Case cases[] = {
      {{-5.0f, 3.0f}, {0.0f, 0.0f}},   // before the start
      {{4.0f, 3.0f}, {4.0f, 0.0f}},    // beside the middle
      {{12.0f, -1.0f}, {10.0f, 0.0f}}, // past the end
      {{10.0f, 2.0f}, {10.0f, 0.0f}},  // t equal to the length
  };
  for (const Case& c : cases) {
    Vector2 r = s.closestPoint(c.p);
    EXPECT_NEAR(r.x, c.closest.x, 5e-4f) << c.p.x << ", " << c.p.y;
    EXPECT_NEAR(r.y, c.closest.y, 5e-4f) << c.p.x << ", " << c.p.y;
  }
  // Start and end coincide, so there is no direction to divide by and the start point is returned.
  Vector2 r = (Segment{2, 3, 2, 3}).closestPoint({9, 9});
  EXPECT_EQ(r.x, 2.0f);
  EXPECT_EQ(r.y, 3.0f);
}

TEST(GeometryTest, LineGetY) {
  float y = 0.0f;
  EXPECT_TRUE((math::Line{0, 7, 1, 0}).getY(100.0f, y));
  EXPECT_EQ(y, 7.0f);
  // A vertical line has no single y, so even the x it stands on is refused.
  EXPECT_FALSE((math::Line{3, 0, 0, 1}).getY(3.0f, y));
  // The line is a point and a direction: y = 1 + (5 - 1) * 1 / 2 = 3.
  EXPECT_TRUE((math::Line{1, 1, 2, 1}).getY(5.0f, y));
  EXPECT_EQ(y, 3.0f);
}

TEST(GeometryTest, LineIntersection) {
  Vector2 p;
  // The points are (t, t) and (s, 4 - s), which meet at t = s = 2.
  EXPECT_TRUE(math::intersectLines({0, 0, 1, 1}, {0, 4, 1, -1}, p));
  EXPECT_NEAR(p.x, 2.0f, 1e-6f);
  EXPECT_NEAR(p.y, 2.0f, 1e-6f);
  // The opposite turn has a negative direction cross product and still meets.
  EXPECT_TRUE(math::intersectLines({0, 4, 1, -1}, {0, 0, 1, 1}, p));
  EXPECT_NEAR(p.x, 2.0f, 1e-6f);
  // (-2, -4) is -2 times (1, 2), so the lines are parallel and have no single meeting point.
  EXPECT_FALSE(math::intersectLines({0, 0, 1, 2}, {5, 0, -2, -4}, p));
}

void expectMatrix(const Matrix3& a, const float (&e)[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], e[i][j], 1e-5f) << i << "," << j;
  }
}

TEST(Matrix3Test, TransformScalesRotatesThenTranslates) {
  Matrix3 m;
  m.setTransform({2.0f, 3.0f}, 0.0f, {10.0f, 20.0f});
  Vector2 p = m.transform({1.0f, 1.0f});
  EXPECT_EQ(p.x, 12.0f);
  EXPECT_EQ(p.y, 23.0f);
  m.setTransform({2.0f, 1.0f}, math::kPi / 2, {0.0f, 0.0f});
  // Points are row vectors, with the translation in the third row. Scaling comes first, so the
  // factor 2 stays in the first row after the turn.
  expectMatrix(m, {{0, 2, 0}, {-1, 0, 0}, {0, 0, 1}});
  // Replaces the earlier scale too, otherwise the point would land at (0, 2).
  m.setRotation(math::kPi / 2);
  p = m.transform({1.0f, 0.0f});
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(Matrix3Test, MultiplyIsRowByColumn) {
  Matrix3 a, b;
  a.m[0][1] = 2.0f;  // rows (1 2 0) (0 1 0) (0 0 1)
  b.m[1][0] = 3.0f;  // rows (1 0 0) (3 1 0) (0 0 1)
  // The top left element is 1 * 1 + 2 * 3 = 7. The swapped product below differs, so the order of
  // the arguments matters.
  expectMatrix(Matrix3::multiply(a, b), {{7, 2, 0}, {3, 1, 0}, {0, 0, 1}});
  expectMatrix(Matrix3::multiply(b, a), {{1, 2, 0}, {3, 7, 0}, {0, 0, 1}});
}

TEST(Matrix3Test, InvertGivesTheInverse) {
  Matrix3 m;
  m.setTransform({2.0f, 4.0f}, 0.0f, {6.0f, 8.0f});
  ASSERT_TRUE(m.invert());
  // The translation is undone after scaling back: -6 / 2 = -3 and -8 / 4 = -2.
  expectMatrix(m, {{0.5f, 0, 0}, {0, 0.25f, 0}, {-3, -2, 1}});

  Matrix3 t;
  t.setTransform({1.5f, 0.5f}, 0.7f, {-3.0f, 2.0f});
  Matrix3 inverse = t;
  ASSERT_TRUE(inverse.invert());
  expectMatrix(Matrix3::multiply(t, inverse), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
}

TEST(Matrix3Test, SingularMatrixIsLeftUnchanged) {
  Matrix3 zeroRow;
  zeroRow.m[1][0] = zeroRow.m[1][1] = zeroRow.m[1][2] = 0.0f;
  Matrix3 equalRows;
  // Makes the second row equal to the first, so the determinant is 0 without any row being zero.
  equalRows.m[1][0] = 1.0f;
  equalRows.m[1][1] = 0.0f;
  for (Matrix3 m : {zeroRow, equalRows}) {
    Matrix3 before = m;
    EXPECT_FALSE(m.invert());
    // A byte comparison: invert has to find the matrix singular before it writes any element.
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  }
}

}  // namespace
}  // namespace kavrion
