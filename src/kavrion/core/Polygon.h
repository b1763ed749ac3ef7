#pragma once
// An integer polygon for the hit tests of widgets and level objects, with the
// bounding box of its points kept as centre and size.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"

namespace kavrion {

class Polygon {
 public:
  Polygon() = default;

  // Replaces the points and recomputes the bounding box.
  void setPoints(const Point* points, uint32_t count);
  void setPoints(const std::vector<Point>& points);
  // Bounding box of the points, centre by integer halves truncated toward zero.
  void updateBounds();

  // Inside the half-open bounding box, then an odd number of edge crossings above
  // the point; a point on the edge of smallest y is inside, on the largest is not.
  bool contains(const Point& point) const;
  // At least three points.
  bool isValid() const { return points_.size() >= 3; }
  // Moves the points and the centre; the size stays.
  void translate(const Point& offset);

  const std::vector<Point>& getPoints() const { return points_; }
  int32_t getCentreX() const { return centreX_; }
  int32_t getCentreY() const { return centreY_; }
  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }

 private:
  bool insideBounds(const Point& point) const;
  bool crossesAbove(const Point& a, const Point& b, const Point& point) const;

  std::vector<Point> points_;
  int32_t centreX_ = 0;
  int32_t centreY_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace kavrion
