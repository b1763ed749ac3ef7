// orvu::LevelSelfWorkedConstruction: its problem run, placed, drawn and tinted; the
// quarry read from its construction element.
#include "orvu/objects/LevelSelfWorkedConstruction.h"

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/Color.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

// Runs an optional level problem alongside the construction that carries it: the problem is
// updated before the construction, follows its action button, is drawn after it and can withhold
// its actions. A null problem leaves the construction's own behaviour, so each use tests for it
// first.
void LevelSelfWorkedConstruction::tick(float dt) {
  if (problem) problem->update(dt, levelServices());
  LevelConstruction::tick(dt);
}

uint32_t LevelSelfWorkedConstruction::getAvailableActions() {
  // Both tests must hold: a problem still counting down, or one in another state, leaves the usual
  // actions.
  if (problem && problem->roundsLeft <= 0 &&
      (problem->state == kProblemAppearing || problem->state == kProblemActive)) {
    return 0;
  }
  return LevelConstruction::getAvailableActions();
}

void LevelSelfWorkedConstruction::setScreenPosition(const kavrion::Point& point) {
  // The base moves first, so that the button position is read from the new place.
  LevelConstruction::setScreenPosition(point);
  placeProblem();
}

void LevelSelfWorkedConstruction::placeProblem() {
  if (problem) problem->placeAt(getActionButtonPosition());
}

void LevelSelfWorkedConstruction::draw(int32_t layer) {
  LevelConstruction::draw(layer);
  if (layer == kavrion::game::strategy::kLayerInterface && !markedForRemoval && !decoration &&
      problem) {
    problem->draw();
  }
}

uint32_t LevelSelfWorkedConstruction::getTintColor() const {
  if (!problem) return tint;
  return kavrion::video::Color::modulate(kavrion::video::Color(problem->tint),
                                         kavrion::video::Color(tint))
      .value;
}

bool LevelSelfWorkedConstruction::takesLevelProblem(BuildingProblemKind kind) const {
  return kind == kProblemFlood || kind == kProblemFreezing;
}

bool LevelSelfWorkedConstruction::hasUndeliveredProduction() const {
  if (!kavrion::game::strategy::isResourceListEmpty(pendingGain)) return true;
  const LevelServices* owner = levelServices();
  // Without a level, empty pending gains alone count as delivered.
  return owner && owner->hasDropOf(*this);
}

LevelQuarry* LevelQuarry::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuarry>(node);
}

}  // namespace orvu
