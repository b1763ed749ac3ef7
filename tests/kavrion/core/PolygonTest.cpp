/*
 * Checks the polygon's hit test together with the bounding box, which is kept as a centre and a
 * size. Setting points computes the box, translating moves points and centre, and the hit test
 * depends on both the box and the edges. Coordinates are integers, so halves are truncated and
 * points on the border need fixed answers. Most tests build a shape with makePolygon and pass a
 * list of points to expectHits.
 */
#include "kavrion/core/Polygon.h"

#include <gtest/gtest.h>

namespace kavrion {
namespace {

Polygon makePolygon(std::vector<Point> points) {
  Polygon polygon;
  polygon.setPoints(points);
  return polygon;
}

struct HitCase {
  Point point;
  bool inside;
};

// Prints the failing point, as the loop would otherwise not show which case broke.
void expectHits(const Polygon& polygon, std::initializer_list<HitCase> cases) {
  for (const HitCase& c : cases) {
    EXPECT_EQ(polygon.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
}

TEST(PolygonTest, SquareBoundsAndHits) {
  Polygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(square.getCentreX(), 5);
  EXPECT_EQ(square.getCentreY(), 5);
  EXPECT_EQ(square.getWidth(), 10);
  EXPECT_EQ(square.getHeight(), 10);
  // The border is not symmetric: x = 0 is inside while x = 10 is outside, and both y = 0 and y =
  // 10 are outside.
  expectHits(square, {
                         {{5, 5}, true},
                         {{0, 5}, true},
                         {{9, 9}, true},
                         {{5, 0}, false},  // the edge of smallest y does not count itself
                         {{10, 5}, false},
                         {{5, 10}, false},
                         {{-1, 5}, false},
                     });
}

TEST(PolygonTest, ConcaveShapeExcludesItsNotch) {
  // An L: the square 0..20 without its upper right quarter 10..20 x 0..10.
  Polygon l = makePolygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}});
  // The point (15, 5) lies within the bounding box, so only the edge test can reject it.
  expectHits(l, {{{5, 5}, true}, {{15, 15}, true}, {{5, 15}, true}, {{15, 5}, false}});
}

TEST(PolygonTest, TriangleUsesTheSlopedEdge) {
  Polygon triangle = makePolygon({{0, 0}, {10, 10}, {0, 10}});
  // The sloped edge is y = x and the inside has the larger y. The points (5, 6) and (5, 4) lie one
  // unit to either side of it.
  expectHits(triangle, {{{2, 8}, true}, {{8, 2}, false}, {{5, 6}, true}, {{5, 4}, false}});
}

TEST(PolygonTest, BoundsUseTruncatedHalves) {
  // minX -3, maxX 0: centre -1 (toward zero), width 3, so the box spans -2 <= x < 0.
  Polygon triangle = makePolygon({{-3, -3}, {0, -3}, {0, 0}});
  EXPECT_EQ(triangle.getCentreX(), -1);
  EXPECT_EQ(triangle.getCentreY(), -1);
  EXPECT_EQ(triangle.getWidth(), 3);
  // Half the width is 3 / 2 = 1, which gives -1 - 1 = -2 and -1 + 1 = 0 as limits. The vertex (-3,
  // -3) is therefore outside, although it belongs to the shape.
  expectHits(triangle, {{{-1, -2}, true}, {{-3, -3}, false}, {{0, -1}, false}});
}

TEST(PolygonTest, ValidityAndEmptyPolygons) {
  Polygon empty;
  EXPECT_FALSE(empty.isValid());
  EXPECT_FALSE(empty.contains({0, 0}));
  Polygon two = makePolygon({{0, 0}, {10, 10}});
  // Two points enclose no area; three are the fewest that count as valid here.
  EXPECT_FALSE(two.isValid());
  EXPECT_TRUE(makePolygon({{0, 0}, {1, 0}, {0, 1}}).isValid());
  // Replacing the points with none resets the box.
  Polygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // A null pointer is accepted with a count of zero. The old box must go with the points, or its
  // centre and size would describe a shape that is gone.
  square.setPoints(nullptr, 0);
  EXPECT_EQ(square.getWidth(), 0);
  EXPECT_EQ(square.getCentreX(), 0);
  EXPECT_FALSE(square.contains({5, 5}));
}

TEST(PolygonTest, TranslateMovesPointsAndCentreButNotSize) {
  Polygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  square.translate({100, -50});
  EXPECT_EQ(square.getCentreX(), 105);
  EXPECT_EQ(square.getCentreY(), -45);
  EXPECT_EQ(square.getWidth(), 10);
  // The corner (10, 10) becomes (110, -40), so the stored points move and not just the box.
  EXPECT_EQ(square.getPoints()[2], (Point{110, -40}));
  expectHits(square, {{{105, -45}, true}, {{5, 5}, false}});
}

TEST(PolygonTest, CopyKeepsPointsAndBounds) {
  Polygon a = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Polygon b;
  b = a;
  // Moving the source after the assignment shows that b has points of its own.
  a.translate({50, 50});
  EXPECT_EQ(b.getCentreX(), 5);
  EXPECT_TRUE(b.contains({5, 5}));
  EXPECT_EQ(b.getPoints().size(), 4u);
}

}  // namespace
}  // namespace kavrion
