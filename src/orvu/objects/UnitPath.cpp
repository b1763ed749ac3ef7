// orvu::UnitPath: the waypoints from cells, walking along them and cutting corners.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

namespace {

// Keeps a path destination first: the moving point is the back waypoint and heads for the one
// before it in the list. appendCells adds cell centres through push, advance consumes the list
// from the back, cutCorner shortens it at the front, and length sums what is left. Distances go
// through fastSquareRoot, so they are close approximations.
constexpr float kTinyLength = 1.1920929e-7f;

// Zero counts as positive, so the chosen axis never gets a step of 0.
int32_t signOf(float v) {
  return v >= 0.0f ? 1 : -1;
}

float squaredDistance(const Waypoint& a, const Waypoint& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return dx * dx + dy * dy;
}

}  // namespace

float fastSquareRoot(float v) {
  // Zero, negative values and NaN all end here with 0.
  if (!(v > 0.0f)) return 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The guess of 1/sqrt(v): negated bits less a bias, halved keeping the top bit.
  const uint32_t guess = (0u - bits) - 0x41800000u;
  const uint32_t halved = (guess >> 1) | (guess & 0x80000000u);
  float y0;
  std::memcpy(&y0, &halved, sizeof y0);
  // For v up to 0.25 the kept top bit makes the guess negative, hence fabs: v = 0.25 gives y0 =
  // -2, then y1 = y2 = 2 and a result of 0.5.
  const float y1 = std::fabs(y0 * (1.47f - 0.47f * v * y0 * y0));
  const float y2 = y1 * (3.0f - v * y1 * y1) * 0.5f;
  return v * y2;
}

void UnitPath::push(Waypoint waypoint) {
  if (!waypoints.empty()) {
    const Waypoint& last = waypoints.back();
    // The difference points from the new waypoint to the one pushed before it, the way it will be
    // walked; a tie goes to y.
    const float dx = last.x - waypoint.x;
    const float dy = last.y - waypoint.y;
    if (std::fabs(dy) < std::fabs(dx)) {
      waypoint.stepX = signOf(dx);
      waypoint.stepY = 0;
    } else {
      waypoint.stepX = 0;
      waypoint.stepY = signOf(dy);
    }
  }
  waypoints.push_back(waypoint);
}

void UnitPath::appendCells(const std::vector<int32_t>& cells) {
  for (int32_t cell : cells) {
    const kavrion::Point c = LevelGrid::cellCoords(cell);
    Waypoint waypoint;
    waypoint.cell = cell;
    waypoint.x = float(c.x) + 0.5f;
    waypoint.y = float(c.y) + 0.5f;
    push(waypoint);
  }
}

void UnitPath::advance(float d) {
  while (waypoints.size() >= 2) {
    const float s = squaredDistance(waypoints[waypoints.size() - 1], waypoints[waypoints.size() - 2]);
    // With waypoints 1 apart, d = 2.5 pops two and leaves 0.5 for the move below; a coincident
    // waypoint (s = 0) is popped whatever d is.
    if (d * d < s) break;
    waypoints.pop_back();
    d -= fastSquareRoot(s);
  }
  // Distance left over at the final waypoint is dropped.
  if (waypoints.size() < 2 || !(d > 0.0f)) return;
  Waypoint& last = waypoints[waypoints.size() - 1];
  const Waypoint& next = waypoints[waypoints.size() - 2];
  float dx = next.x - last.x;
  float dy = next.y - last.y;
  const float l = fastSquareRoot(dx * dx + dy * dy);
  if (l <= kTinyLength) {
    dx = 0.0f;
    dy = 1.0f;
  } else {
    dx /= l;
    dy /= l;
  }
  last.x += dx * d;
  last.y += dy * d;
  if (std::fabs(dy) <= std::fabs(dx)) {
    last.stepX = signOf(dx);
    last.stepY = 0;
  } else {
    last.stepX = 0;
    last.stepY = signOf(dy);
  }
}

void UnitPath::cutCorner() {
  const size_t n = waypoints.size();
  if (n < 3) return;
  const Waypoint& w0 = waypoints[0];
  const Waypoint& w1 = waypoints[1];
  const Waypoint& w2 = waypoints[2];
  // The detour through w1, compared squared with the straight way.
  const float a = fastSquareRoot(squaredDistance(w1, w0));
  const float b = fastSquareRoot(squaredDistance(w2, w1));
  // A right-angled corner with legs of 1 compares about 4 with 2, so w1 goes.
  if ((a + b) * (a + b) > squaredDistance(w2, w0)) waypoints.erase(waypoints.begin() + 1);
}

float UnitPath::length() const {
  float total = 0.0f;
  for (size_t i = 1; i < waypoints.size(); ++i) {
    total += fastSquareRoot(squaredDistance(waypoints[i - 1], waypoints[i]));
  }
  return total;
}

}  // namespace orvu
