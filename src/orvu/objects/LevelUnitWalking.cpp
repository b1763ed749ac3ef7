// The unit's walks: planning to a cell or an action point, and moving on.
#include <cmath>
#include <vector>

#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

using kavrion::game::strategy::ActionPoint;

// Plans a unit's walks and moves it along them. Both planners put the destination at the front of
// the path and the unit's present place at the back, and they leave the old path alone until a way
// is known. advance then uses the path up from the back and copies the waypoint now last into the
// unit, from which screenPosition works out pixels.
bool LevelUnit::pathToCell(int32_t goal) {
  if (!level) return false;
  std::vector<int32_t> cells;
  if (!level->findPathToCell(cell, goal, &cells)) return false;
  path.clear();
  const kavrion::Point g = LevelGrid::cellCoords(goal);
  // The cells run from the goal back, so cells[1] is where the unit comes from, and goal minus
  // that cell is its final facing.
  const kavrion::Point p = LevelGrid::cellCoords(cells.size() >= 2 ? cells[1] : cell);
  path.waypoints.push_back({goal, float(g.x) + 0.5f, float(g.y) + 0.5f, g.x - p.x, g.y - p.y});
  path.appendCells(cells);
  path.push(currentWaypoint());
  return true;
}

bool LevelUnit::pathToActionPoint(const std::vector<ActionPoint>& points, int32_t pointNumber,
                                  const ActionPoint** reached, bool useGraphA) {
  if (!level || points.empty()) return false;
  std::vector<int32_t> cells;
  if (!level->findPathToActionPoints(cell, points, pointNumber, &cells, useGraphA)) return false;
  const kavrion::Point goal = LevelGrid::cellCoords(cells.empty() ? cell : cells.front());
  const ActionPoint* point = nullptr;
  for (const ActionPoint& candidate : points) {
    if (candidate.cell == goal) {
      point = &candidate;
      break;
    }
  }
  // A goal cell without a matching point fails here, before the old path is cleared.
  if (!point) return false;
  path.clear();
  path.waypoints.push_back({LevelGrid::cellIndex(goal), float(goal.x) + point->inTileShift.x,
                            float(goal.y) + point->inTileShift.y, point->direction.x,
                            point->direction.y});
  path.appendCells(cells);
  path.push(currentWaypoint());
  path.cutCorner();
  if (reached) *reached = point;
  return true;
}

void LevelUnit::advance(float d) {
  path.advance(d);
  if (path.empty()) return;
  const Waypoint& current = path.waypoints.back();
  x = current.x;
  y = current.y;
  const int32_t column = int32_t(std::trunc(current.x));
  const int32_t row = int32_t(std::trunc(current.y));
  // Truncation turns -0.5 into column 0, so the signs are tested as well.
  if (LevelGrid::isInside(column, row) && current.x >= 0.0f && current.y >= 0.0f) {
    cell = LevelGrid::cellIndex(column, row);
  }
  facingX = current.stepX;
  facingY = current.stepY;
}

kavrion::Point LevelUnit::screenPosition() const {
  const kavrion::Point corner = LevelGrid::cellOrigin(cell);
  // At x = 3.25 fx is 0.75, so three quarters of a column step are taken back from the cell's
  // origin.
  const float fx = 1.0f - (x - std::trunc(x));
  const float fy = 1.0f - (y - std::trunc(y));
  const kavrion::Point a = LevelGrid::kColumnStep;
  const kavrion::Point b = LevelGrid::kRowStep;
  return {corner.x - int32_t(float(a.x) * fx) - int32_t(float(b.x) * fy),
          corner.y - int32_t(float(a.y) * fx) - int32_t(float(b.y) * fy)};
}

}  // namespace orvu
