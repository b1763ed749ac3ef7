// LevelUnit: path planning with the corner cut at the goal, walking along the
// waypoints and the job a unit holds.
#include "kavrion/game/strategy/LevelUnit.h"

#include <cmath>

#include "kavrion/game/strategy/Level.h"

namespace kavrion::game::strategy {
namespace {

LevelUnit::FactoryCallback g_factory = nullptr;

Vector2 placeOf(const Waypoint& w) {
  return Vector2{static_cast<float>(w.cell.x) + w.position.x,
                 static_cast<float>(w.cell.y) + w.position.y};
}

int32_t signOf(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// Along the axis of the larger difference; x on a tie.
Point stepToward(float dx, float dy) {
  // Diagonal moves thus still face along one axis: a difference of (0.3, -0.8) gives the step (0,
  // -1).
  if (std::fabs(dx) >= std::fabs(dy)) return Point{signOf(dx), 0};
  return Point{0, signOf(dy)};
}

bool onOneLine(const Vector2& a, const Vector2& b, const Vector2& c) {
  // The cross product is twice the area of the triangle a, b, c and so close to zero when they are
  // in line, also when two of them coincide.
  float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return std::fabs(cross) < 1.0e-5f;
}

// Cell and position of a grid place, the position kept in [0, 1).
void setPlace(Waypoint& w, const Vector2& p) {
  float fx = std::floor(p.x), fy = std::floor(p.y);
  w.cell = Point{static_cast<int32_t>(fx), static_cast<int32_t>(fy)};
  w.position = Vector2{p.x - fx, p.y - fy};
  // The subtraction can round up to exactly 1: for p.x = -1e-9 the floor is -1 and the float
  // remainder 1.0. The place then moves to the start of the next cell, here cell 0.
  if (w.position.x >= 1.0f) {
    w.position.x -= 1.0f;
    ++w.cell.x;
  }
  if (w.position.y >= 1.0f) {
    w.position.y -= 1.0f;
    ++w.cell.y;
  }
}

}  // namespace

int32_t facingCode(const Point& step) {
  if (step == Point{0, -1}) return kFacingUp;
  if (step == Point{1, 0}) return kFacingRight;
  if (step == Point{0, 1}) return kFacingDown;
  if (step == Point{-1, 0}) return kFacingLeft;
  return kFacingOther;
}

LevelUnit::~LevelUnit() = default;

bool LevelUnit::saveXML(pugi::xml_node& node) {
  node.set_name("unit");
  node.append_attribute("x").set_value(cell.x);
  node.append_attribute("y").set_value(cell.y);
  return true;
}

bool LevelUnit::isAlive() { return true; }

bool LevelUnit::canTakeJob() { return true; }

bool LevelUnit::isAvailable() { return true; }

bool LevelUnit::isFree() { return !job.object && isAvailable() && canTakeJob(); }

// Builds the path backwards: the goal is at index 0 and the unit's present place at the end, so
// move can drop reached waypoints with pop_back. On failure the old path and the animation name
// stay untouched.
bool LevelUnit::planPath(const ActionTarget& target, FixedString<32>* animation) {
  if (!level || !target.object) return false;
  std::vector<Point> cells;
  const ActionPoint* reached = nullptr;
  if (level->findPath({cell}, target.object, target.action, target.point, &cells, &reached) != 0 ||
      !reached) {
    return false;
  }
  if (animation) *animation = reached->animationName;
  std::vector<Waypoint> planned;
  planned.reserve(cells.size() + 2);
  planned.push_back(Waypoint{reached->cell, reached->inTileShift, reached->direction});
  for (const Point& c : cells) planned.push_back(Waypoint{c, Vector2{0.5f, 0.5f}, Point{}});
  planned.push_back(Waypoint{cell, position, Point{}});
  // Drops the cell centre next to the goal if going through it would mean a bend. With the goal at
  // (5.5, 3.9), the centre (5.5, 3.5) and then (4.5, 3.5), the unit walks straight from the last
  // to the goal.
  if (planned.size() >= 3 &&
      !onOneLine(placeOf(planned[0]), placeOf(planned[1]), placeOf(planned[2])))
    planned.erase(planned.begin() + 1);
  // Runs after the removal so that steps match the final neighbours. Index 0 is left out and keeps
  // the action point's direction, which the unit takes on when it arrives.
  for (size_t i = 1; i < planned.size(); ++i) {
    Vector2 from = placeOf(planned[i]), to = placeOf(planned[i - 1]);
    planned[i].step = stepToward(to.x - from.x, to.y - from.y);
  }
  path = std::move(planned);
  return true;
}

// Spends a distance measured in cells along the path. With 1.5 to travel and two segments of
// length 1, the first waypoint is removed and the unit stops halfway along the second. The speed
// factor is read once, for the cell where the move begins.
void LevelUnit::move(float dt) {
  if (path.empty()) return;
  float travel = dt * (level ? level->speedFactorAt(cell) : 1.0f);
  if (!(travel >= 0.0f)) travel = 0.0f;  // NaN or backwards
  while (path.size() >= 2) {
    Vector2 from = placeOf(path.back()), to = placeOf(path[path.size() - 2]);
    float dx = to.x - from.x, dy = to.y - from.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    // Zero-length segments are always removed here, so the division below never has a zero
    // distance.
    if (distance <= travel) {
      travel -= distance;
      path.pop_back();
      continue;
    }
    float k = travel / distance;
    Vector2 now{from.x + dx * k, from.y + dy * k};
    // The last waypoint is overwritten with the place reached, so the next call continues from
    // there.
    setPlace(path.back(), now);
    path.back().step = stepToward(to.x - now.x, to.y - now.y);
    break;
  }
  takePlace(path.back());
}

void LevelUnit::takePlace(const Waypoint& waypoint) {
  cell = waypoint.cell;
  position = waypoint.position;
  facing = waypoint.step;
  direction = facingCode(facing);
}

bool LevelUnit::assignJob(const ActionTarget& target) {
  // Planning comes first, so a target that cannot be reached leaves the current job and path as
  // they were.
  if (!planPath(target, &animationName)) return false;
  job = target;
  jobState = 1;
  // A move of no time takes on the facing of the new path and skips waypoints at the unit's own
  // place.
  move(0.0f);
  onJobAssigned();
  return true;
}

void LevelUnit::dropJob() {
  // Must precede the reset, after which the object can no longer be reached through the job. The
  // action ends without its yield.
  if (job.object && job.object->running) job.object->stopAction();
  job.reset();
  job.action = 0;
  job.point = 0;
  path.clear();
  jobState = 0;
  onJobDropped();
}

LevelUnit* LevelUnit::createFromXml(const pugi::xml_node& node) {
  if (!node || !g_factory) return nullptr;
  LevelUnit* unit = g_factory(node);
  if (!unit) return nullptr;
  // Only the cell is read, matching what saveXML writes; the position within the cell stays as the
  // factory set it.
  unit->cell = Point{node.attribute("x").as_int(0), node.attribute("y").as_int(0)};
  return unit;
}

void LevelUnit::setFactoryCallback(FactoryCallback callback) { g_factory = callback; }

LevelUnit::FactoryCallback LevelUnit::getFactoryCallback() { return g_factory; }

}  // namespace kavrion::game::strategy
