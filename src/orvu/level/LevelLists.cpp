// The level's lists in draw order, the lookups over them, the counters, the adding
// of objects and units, and the lock list.
#include <algorithm>
#include <cstring>
#include <utility>

#include "kavrion/core/Polygon.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

constexpr size_t kLockListStep = 32;

// Draw order: by cell index, then by a length, the shorter first.
struct DrawKey {
  int32_t cell;
  float length;
  bool operator<(const DrawKey& other) const {
    return cell != other.cell ? cell < other.cell : length < other.length;
  }
};

// Objects: decorations on one cell by the length of their shift. Other objects
// count as unshifted, so that the order is a strict weak one and a stable sort
// keeps equal keys in list order.
DrawKey objectKey(const GameLevelObject* object) {
  const auto* decoration = dynamic_cast<const LevelDecoration*>(object);
  const kavrion::Vector2 shift = decoration ? decoration->shift : kavrion::Vector2{};
  return {LevelGrid::cellIndex(object->cell), shift.x * shift.x + shift.y * shift.y};
}

// Units: by the squared length of the position.
DrawKey unitKey(const LevelUnit* unit) {
  return {unit->cell, unit->x * unit->x + unit->y * unit->y};
}

// Each entry's key is worked out once (an object's takes a type test), not per
// comparison.
template <typename T, typename Key>
void keepInOrder(std::vector<T*>& list, Key key) {
  if (list.size() < 2) return;
  DrawKey previous = key(list.front());
  size_t k = 1;
  for (; k < list.size(); ++k) {
    const DrawKey next = key(list[k]);
    if (next < previous) break;
    previous = next;
  }
  if (k == list.size()) return;
  std::vector<std::pair<DrawKey, T*>> keyed;
  keyed.reserve(list.size());
  for (T* entry : list) keyed.emplace_back(key(entry), entry);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// Offers the footprint's grid cells up and left of (c, r) to found until it
// says yes; true when it did.
template <typename Found>
bool anyFootprintCellFrom(const GameLevelObject* object, const kavrion::Point& from, Found found) {
  for (int32_t k = 0; k < object->footprint.x; ++k) {
    for (int32_t j = 0; j < object->footprint.y; ++j) {
      const int32_t column = from.x - k, row = from.y - j;
      if (LevelGrid::isInside(column, row) && found(LevelGrid::cellIndex(column, row))) {
        return true;
      }
    }
  }
  return false;
}

// True when the cell is one of the footprint's cells up and left of (c, r).
bool inFootprintFrom(const GameLevelObject* object, const kavrion::Point& from, int32_t cell) {
  return anyFootprintCellFrom(object, from, [cell](int32_t at) { return at == cell; });
}

bool isLarger(const GameLevelObject* object) {
  return object->footprint.x > 1 || object->footprint.y > 1;
}

// Every cell that Level::covers holds true for, some more than once.
template <typename Visit>
void forEachCoveredCell(const GameLevelObject* object, Visit visit) {
  if (!LevelGrid::isInside(object->cell.x, object->cell.y)) return;
  const int32_t anchored = LevelGrid::cellIndex(object->cell) + object->dustCellShift;
  if (anchored < 0 || anchored >= LevelGrid::kCellCount) return;
  visit(anchored);
  if (!isLarger(object)) return;
  anyFootprintCellFrom(object, LevelGrid::cellCoords(anchored), [&visit](int32_t at) {
    visit(at);
    return false;
  });
}

template <typename T>
void deleteLastFirst(std::vector<T*>& list) {
  while (!list.empty()) {
    delete list.back();
    list.pop_back();
  }
}

}  // namespace

int32_t LevelSettings::maximumGradeOf(const char* typeName) const {
  if (!typeName || !*typeName) return 0;
  const uint32_t count = std::min<uint32_t>(GameData::buildingTypeCount(), maximumGrades.size());
  for (uint32_t i = 0; i < count; ++i) {
    if (std::strcmp(GameData::buildingTypeAt(i)->descriptor.name.c_str(), typeName) == 0) {
      return maximumGrades[i];
    }
  }
  return 0;
}

Level::~Level() {
  // The interface keeps nothing of a level that is gone.
  if (ui) ui->levelDeleted(*this);
  if (situations.pointer) situations.pointer->reset();
  LevelProductionUnit::clearReports();
  deleteLastFirst(ghosts);
  deleteLastFirst(units);
  deleteLastFirst(workers);
  while (!drops.empty()) {
    drops.back()->release();
    drops.pop_back();
  }
  while (!objects.empty()) {
    objects.back()->release();
    objects.pop_back();
  }
  releaseFileParts();
}

bool Level::covers(const GameLevelObject* object, int32_t cell) {
  if (!object || !LevelGrid::isInside(object->cell.x, object->cell.y)) return false;
  const int32_t anchored = LevelGrid::cellIndex(object->cell) + object->dustCellShift;
  if (anchored < 0 || anchored >= LevelGrid::kCellCount) return false;
  if (anchored == cell) return true;
  return isLarger(object) && inFootprintFrom(object, LevelGrid::cellCoords(anchored), cell);
}

void Level::coversByCell(CellCovers& cells, bool collidersOnly) const {
  cells.fill({});
  // Front to back: each cover found is the topmost so far; the one it replaces,
  // when another object, is the topmost other one.
  for (GameLevelObject* object : objects) {
    if (collidersOnly && !object->collider) continue;
    forEachCoveredCell(object, [&cells, object](int32_t cell) {
      CellCover& cover = cells[cell];
      if (cover.top == object) return;
      cover.below = cover.top;
      cover.top = object;
    });
  }
}

GameLevelObject* Level::objectAtCellExcept(int32_t cell, const GameLevelObject* excluded) const {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (*it != excluded && covers(*it, cell)) return *it;
  }
  return nullptr;
}

GameLevelObject* Level::objectAtCell(int32_t cell) const {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    const GameLevelObject* object = *it;
    if (!LevelGrid::isInside(object->cell.x, object->cell.y)) continue;
    if (LevelGrid::cellIndex(object->cell) == cell ||
        (isLarger(object) && inFootprintFrom(object, object->cell, cell))) {
      return *it;
    }
  }
  return nullptr;
}

GameLevelObject* Level::objectAtPoint(const kavrion::Point& point) const {
  if (point.x < 0 || point.x >= kDesignWidth || point.y < 0 || point.y >= kDesignHeight) {
    return nullptr;
  }
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if ((*it)->boundPolygon && (*it)->boundPolygon->contains(point)) return *it;
  }
  const int32_t cell = LevelGrid::cellIndexAt(point);
  return cell < LevelGrid::kCellCount ? objectAtCellExcept(cell, nullptr) : nullptr;
}

LevelUnit* Level::findUnitAt(int32_t column, int32_t row) const {
  if (!LevelGrid::isInside(column, row)) return nullptr;
  const int32_t cell = LevelGrid::cellIndex(column, row);
  for (LevelUnit* unit : units) {
    if (unit->cell == cell) return unit;
  }
  return nullptr;
}

int32_t Level::countConstructions(const char* typeName, uint32_t minimumGrade,
                                  bool includeDestroyed, bool includeDecorations) const {
  if (!typeName || !*typeName) return 0;
  int32_t count = 0;
  for (const GameLevelObject* object : objects) {
    const auto* construction = dynamic_cast<const LevelConstruction*>(object);
    if (!construction || std::strcmp(construction->typeName.c_str(), typeName) != 0) continue;
    if (construction->grade < minimumGrade) continue;
    if (construction->destroyed && !includeDestroyed) continue;
    if (construction->decoration && !includeDecorations) continue;
    ++count;
  }
  return count;
}

void Level::addObject(GameLevelObject* object) {
  if (!object) return;
  object->retain();
  objects.push_back(object);
  applyLevelProblem(object, settings.problem);
}

const std::vector<GameLevelObject*>& Level::objectList() const { return objects; }

const std::vector<LevelWorker*>& Level::workerList() const { return workers; }

void Level::addWorker(LevelWorker* worker) {
  if (!worker) return;
  worker->level = this;
  worker->advanceAnimation(kavrion::random::nextFloat());
  workers.push_back(worker);
  sortWorkers();
  if (state != kLevelLoading) releaseParkedWorkers();
}

void Level::addSoldier(LevelSoldier* soldier) {
  if (!soldier) return;
  soldier->level = this;
  soldier->updateAnimation(kavrion::random::nextFloat());
  units.push_back(soldier);
  sortUnits();
}

void Level::addGhost(LevelGhost* ghost) {
  if (!ghost) return;
  ghosts.push_back(ghost);
  ghost->level = this;
  sortGhosts();
}

void Level::sortObjects() { keepInOrder(objects, objectKey); }

void Level::sortWorkers() { keepInOrder(workers, unitKey); }

void Level::sortGhosts() { keepInOrder(ghosts, unitKey); }

void Level::sortUnits() { keepInOrder(units, unitKey); }

bool Level::isLocked(const GameLevelObject* object) const {
  return std::find(lockedObjects.begin(), lockedObjects.end(), object) != lockedObjects.end();
}

void Level::lockObject(GameLevelObject* object) {
  if (!object || isLocked(object)) return;
  if (lockedObjects.size() == lockedObjects.capacity()) {
    lockedObjects.reserve(lockedObjects.size() + kLockListStep);
  }
  lockedObjects.push_back(object);
  if (ui) ui->objectLocked(*object);
}

void Level::closeMenuOn(const GameLevelObject& object) {
  // The interface closes a menu on a locked object; a destroyed one goes the same way.
  if (ui) ui->objectLocked(object);
}

void Level::unlockObject(GameLevelObject* object) {
  auto it = std::find(lockedObjects.begin(), lockedObjects.end(), object);
  if (it != lockedObjects.end()) lockedObjects.erase(it);
}

void Level::lockAllObjects() {
  for (GameLevelObject* object : objects) {
    if (!object->decoration) lockObject(object);
  }
}

void Level::unlockAllObjects() { lockedObjects.clear(); }

}  // namespace orvu
