// The stockade and its rows: counted and priced until the first chop, then
// started, worked, stopped and felled as one.
#include "orvu/objects/LevelStockade.h"

#include <algorithm>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

namespace {

// Makes a row of adjacent standing stockades behave as one. Until the first chop, update counts
// the row and prices it again when its length changes. An action given to one stockade is then
// passed to every unlocked member that chain finds, while the result and the overlays come from
// the ordered one alone. The finish fells the members together and puts rubble in their places.
constexpr int32_t kLayerAfterEffects = 32;

const auto& stockadeTuning() { return GameData::tuning().stockade; }

}  // namespace

// A lone stockade keeps this default price: chainLength starts at 0, so a count of 0 in update is
// no change and priceRow is not called.
LevelStockade::LevelStockade(int32_t cellIndex)
    : LevelBuilding(cellIndex, {1, 1}, 1, false), chopCost(stockadeTuning().defaultCost) {
  typeName = "stockade";
  look = int32_t(kavrion::random::nextInt(kLooks));
  setUp("spring/stockade", "spring/stockade_shadow", "spring/stockade", stockadeTuning().ui,
        stockadeTuning().points);
}

const act::ActionCost* LevelStockade::getActionCost(uint32_t action) {
  return action == act::kActionDefault ? &chopCost : nullptr;
}

uint32_t LevelStockade::getAvailableActions() {
  return destroyed ? 0u : uint32_t(act::kActionDefault);
}

LevelStockade* LevelStockade::neighbour(int32_t step, bool unlockedOnly) const {
  const LevelServices* owner = levelServices();
  const int32_t column = cell.x + step;
  // Both columns are checked before the index is made, so the row's ends, such as column -1, give
  // no neighbour.
  if (!owner || !LevelGrid::isInside(column, cell.y) || !LevelGrid::isInside(cell.x, cell.y)) {
    return nullptr;
  }
  const int32_t at = LevelGrid::cellIndex(column, cell.y);
  GameLevelObject* object =
      unlockedOnly ? owner->objectAtCellExcept(at, this) : owner->objectAtCell(at);
  // The cast gives null for an empty cell as well as for another kind of object.
  auto* stockade = dynamic_cast<LevelStockade*>(object);
  if (!stockade || stockade->decoration || stockade->destroyed) return nullptr;
  if (unlockedOnly && owner->isLocked(stockade)) return nullptr;
  return stockade;
}

// Goes depth first, left before right, and appends to `out`. In a row at columns 2 to 5, starting
// from 4, the result is 4, 3, 2, 5. `from` keeps the walk from turning straight back.
void LevelStockade::walk(const LevelStockade* from, bool unlockedOnly,
                         std::vector<LevelStockade*>& out) const {
  for (const int32_t step : {-1, 1}) {
    LevelStockade* next = neighbour(step, unlockedOnly);
    if (!next || (from && next->cell == from->cell)) continue;
    // A row is at most a grid's width long; a cell seen twice ends the walk.
    bool seen = false;
    for (const LevelStockade* member : out) seen |= member == next;
    if (seen) continue;
    out.push_back(next);
    next->walk(this, unlockedOnly, out);
  }
}

std::vector<LevelStockade*> LevelStockade::chain(bool unlockedOnly) const {
  // The const is cast away because callers change the members, this one included.
  std::vector<LevelStockade*> out{const_cast<LevelStockade*>(this)};
  walk(nullptr, unlockedOnly, out);
  return out;
}

int32_t LevelStockade::countChain() const { return int32_t(chain(false).size()) - 1; }

// chainLength must be set before the call, since the factor comes from it. A row of three has
// chainLength 2 and f = 3: a third of the base speed, three times the workers, cost and drop.
void LevelStockade::priceRow(const std::vector<LevelStockade*>& members) {
  const act::ActionCost& base = stockadeTuning().defaultCost;
  const float f = float(chainLength + 1);
  chopCost = base;
  chopCost.speed = base.speed / f;
  chopCost.workers = int32_t(float(base.workers) * f);
  chopCost.cost = act::ResourceList::scaled(base.cost, f);
  chopCost.drop = act::ResourceList::scaled(base.drop, f);
  // The old points must go first, or each new pricing would add to them.
  clearActionPoints();
  int32_t number = 1;
  for (const LevelStockade* member : members) {
    const auto& points = stockadeTuning().points;
    const uint32_t taken = std::min(points.count(), kPointsPerMember);
    for (uint32_t i = 0; i < taken; ++i) {
      act::ActionPoint point = points.begin()[i];
      // The points are relative to this stockade, so those of a member one column to the left get
      // -1 added to x.
      point.shift.x += member->cell.x - cell.x;
      point.shift.y += member->cell.y - cell.y;
      // A member's points share its number in chain order: 1 for this stockade, 2 for the next.
      point.priority = number;
      actionPoints.push_back(point);
    }
    ++number;
  }
  updateActionPoints();
}

void LevelStockade::update(float dt) {
  if (recount) {
    const int32_t length = countChain();
    if (length != chainLength) {
      chainLength = length;
      priceRow(chain(false));
    }
  }
  LevelBuilding::update(dt);
}

void LevelStockade::startAction(uint32_t action) {
  for (LevelStockade* member : chain(true)) {
    // Stops the counting for the whole row, so the price stays fixed once work begins.
    member->recount = false;
    member->showOverlays = false;
    // The call names the base class to bypass the override, which would start the whole chain
    // again for each member and never end.
    member->LevelBuilding::startAction(action);
  }
  // The loop cleared this one's flag too, as the chain includes itself.
  showOverlays = true;
}

bool LevelStockade::progressAction(uint32_t action, float dt) {
  bool done = false;
  for (LevelStockade* member : chain(true)) {
    member->updateVisualState();
    const bool memberDone = member->LevelBuilding::progressAction(action, dt);
    if (member == this) done = memberDone;
  }
  return done;
}

// Stops the row, except while it falls: then a stop coming from one member's finish must not reach
// the members still waiting for theirs.
void LevelStockade::stopAction() {
  // The finish ends each falling member's action on its own.
  if (felling_) {
    LevelBuilding::stopAction();
    return;
  }
  for (LevelStockade* member : chain(true)) member->LevelBuilding::stopAction();
}

void LevelStockade::finishAction() {
  // The row is gathered before any member falls: a felled one is nobody's neighbour.
  const std::vector<LevelStockade*> members = chain(true);
  // The flags are all set before the first member finishes, for the same reason.
  for (LevelStockade* member : members) member->felling_ = true;
  for (LevelStockade* member : members) {
    member->setDestroyed(true);
    member->LevelBuilding::finishAction();
    member->markedForRemoval = true;
    auto* rubble = new LevelStockade(LevelGrid::cellIndex(member->cell));
    rubble->setDestroyed(true);
    // The rubble is handed over as successor before this function lets go of it.
    member->setSuccessor(rubble);
    rubble->release();
  }
}

void LevelStockade::draw(int32_t layer) {
  const LevelServices* owner = levelServices();
  const bool overlays = showOverlays && !(owner && owner->isLocked(this));
  if (layer == kLayerAfterEffects && !overlays) return;
  if (layer == act::kLayerInterface && !showOverlays) {
    // The row's progress shows over the ordered stockade alone.
    act::LevelObjectActionProgressShower* shower = progressShower;
    // The shower is hidden for the base draw only and must be put back, or the progress would stay
    // lost.
    progressShower = nullptr;
    LevelBuilding::draw(layer);
    progressShower = shower;
    return;
  }
  LevelBuilding::draw(layer);
}

void LevelStockade::chooseFrames() {
  // The value falls as the chop goes on: progress 0.25 gives 0.75, and progress 1 meets the 0 of a
  // felled stockade.
  float v = destroyed ? 0.0f : float(grade);
  if (!destroyed && running) v = 1.0f - progress;
  stage_ = stockadeStage(v, look);
  groundFrame = stage_.frames[0], shadowFrame = stage_.frames[1], mainFrame = stage_.frames[2];
  previousGroundFrame = stage_.next[0], previousShadowFrame = stage_.next[1];
  previousMainFrame = stage_.next[2];
  crossFade = stage_.factor;
  collider = !destroyed;
}

}  // namespace orvu
