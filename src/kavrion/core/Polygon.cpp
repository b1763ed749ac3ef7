// kavrion::Polygon: bounding box upkeep and the even-odd point test.
#include "kavrion/core/Polygon.h"

#include <algorithm>

namespace kavrion {

// Keeps a list of integer points with a derived bounding box and tests whether a point lies within
// their outline. setPoints fills the list and has updateBounds derive centre and size. contains
// asks insideBounds first, then flips a flag for each edge that crossesAbove accepts. translate
// shifts points and centre together, so the box needs no recomputing.
void Polygon::setPoints(const Point* points, uint32_t count) {
  points_.assign(points, points + count);
  // Cleared first because updateBounds returns early on an empty list, which would otherwise keep
  // the old box.
  centreX_ = centreY_ = width_ = height_ = 0;
  updateBounds();
}

void Polygon::setPoints(const std::vector<Point>& points) {
  setPoints(points.data(), static_cast<uint32_t>(points.size()));
}

void Polygon::updateBounds() {
  if (points_.empty()) return;
  // 64-bit sums so that far-apart coordinates cannot overflow.
  int64_t minX = points_[0].x, maxX = minX, minY = points_[0].y, maxY = minY;
  for (const Point& p : points_) {
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  width_ = static_cast<int32_t>(maxX - minX);
  height_ = static_cast<int32_t>(maxY - minY);
  centreX_ = static_cast<int32_t>((minX + maxX) / 2);
  centreY_ = static_cast<int32_t>((minY + maxY) / 2);
}

bool Polygon::insideBounds(const Point& point) const {
  int64_t halfWidth = width_ / 2, halfHeight = height_ / 2;
  // With x from 0 to 10 the centre is 5 and the half width 5, so 0 to 9 pass.
  return centreX_ - halfWidth <= point.x && point.x < centreX_ + halfWidth &&
         centreY_ - halfHeight <= point.y && point.y < centreY_ + halfHeight;
}

// The edge a-b spans the point's x (half-open, so vertical edges never count) and
// passes below the point.
bool Polygon::crossesAbove(const Point& a, const Point& b, const Point& point) const {
  // A vertex shared by two edges that run on in the same x direction counts for one of them, not
  // both.
  if (point.x < std::min(a.x, b.x) || point.x >= std::max(a.x, b.x)) return false;
  float x1 = static_cast<float>(a.x), y1 = static_cast<float>(a.y);
  float x2 = static_cast<float>(b.x), y2 = static_cast<float>(b.y);
  float x = static_cast<float>(point.x);
  return static_cast<float>(point.y) > y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

bool Polygon::contains(const Point& point) const {
  if (!insideBounds(point)) return false;
  bool inside = false;
  size_t count = points_.size();
  for (size_t i = 0; i < count; ++i) {
    // The remainder pairs the last point with the first, closing the outline.
    if (crossesAbove(points_[i], points_[(i + 1) % count], point)) inside = !inside;
  }
  return inside;
}

void Polygon::translate(const Point& offset) {
  for (Point& p : points_) {
    p.x += offset.x;
    p.y += offset.y;
  }
  centreX_ += offset.x;
  centreY_ += offset.y;
}

}  // namespace kavrion
