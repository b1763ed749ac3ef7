// orvu::LevelTemple and its shaman: the prayers and their income, the glow and
// fires, the shaman's moods and spots.
#include "orvu/objects/LevelTemple.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::Vector2;

namespace {

// Runs a temple whose three produce actions are prayers, paid from costs scaled by an income
// factor, and the shaman it owns. The temple drives the shaman's mood: progressAction sets him
// praying, finishAction and onStateChanged set what follows. The mood in turn decides his spot,
// animation and sound. update refreshes the factor between actions, steps the glow and fires while
// the temple stands, then steps the shaman unless it is under construction.
constexpr uint32_t kGlowFrame = 6;  // of "buildings/objects1"
constexpr int32_t kScalesBooster = 9;
constexpr int32_t kHeadArtefact = 1;
constexpr int32_t kHandArtefact = 12;
constexpr float kHeadFactor = 1.1f;
constexpr float kHandBonus = 0.15f;
constexpr float kFactorChange = 1.1920929e-7f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Offsets from the temple's screen position, added in setScreenPosition.
constexpr Point kFireOffsets[2] = {{-28, -40}, {-140, -68}};
constexpr Point kTopOffsets[2] = {{1, -118}, {-88, -141}};  // prayer fires and smoke
// Offsets in cells from the temple's cell. For a temple at (10, 8) he stands at (9.15, 7.15), in
// cell (9, 7); beside a ruin, asking for help, he is at (10.9, 8.1), in the temple's own cell.
constexpr Vector2 kShamanSpot = {-0.85f, -0.85f};
constexpr Vector2 kShamanRuinSpot = {0.9f, 0.1f};

// The order matters: the prayer at index i is priced by costs[i].
constexpr uint32_t kPrayerBits[LevelTemple::kPrayers] = {act::kActionProduce1, act::kActionProduce2,
                                                         act::kActionProduce3};

void placeEmitter(kavrion::particlesystem::Emitter& emitter, const Point& at, const Point& offset) {
  emitter.x = float(at.x + offset.x);
  emitter.y = float(at.y + offset.y);
}

}  // namespace

// --- the shaman ---------------------------------------------------------------

LevelTempleShaman::LevelTempleShaman(int32_t cellIndex, LevelTemple& owner)
    : LevelProductionUnit("shaman", cellIndex, {"units/shaman1", "units/shaman2", "units/shaman3"},
                          {"units/shaman1_shadow", "units/shaman2_shadow", "units/shaman3_shadow"}),
      temple(owner),
      templeCell(LevelGrid::cellCoords(cell)) {
  // The mood goes first because it chooses the animation that the next line advances.
  setMood(kShamanIdle);
  advanceAnimation(kavrion::random::nextFloat());
}

// The place is worked out from templeCell afresh, so repeated calls do not make him drift. Each
// call also chooses an animation anew, with its sound when thanking or praying.
void LevelTempleShaman::setMood(int32_t value) {
  mood = value;
  const Vector2 spot =
      mood == kShamanAskingHelp && temple.destroyed ? kShamanRuinSpot : kShamanSpot;
  x = float(templeCell.x) + spot.x;
  y = float(templeCell.y) + spot.y;
  // Rounding down matters at the grid's edge: -0.85 becomes -1, which is outside, where a plain
  // cast would give 0. Outside the grid the old cell is kept.
  const int32_t column = int32_t(std::floor(x)), row = int32_t(std::floor(y));
  if (LevelGrid::isInside(column, row)) cell = LevelGrid::cellIndex(column, row);
  placeSprites();
  choose(nullptr);
}

void LevelTempleShaman::setCell(int32_t templeCellIndex) {
  const Point to = LevelGrid::cellCoords(templeCellIndex);
  // He moves by the temple's own shift, which keeps his mood's offset. templeCell may change only
  // after both differences are taken.
  x += float(to.x - templeCell.x);
  y += float(to.y - templeCell.y);
  templeCell = to;
  const int32_t column = int32_t(std::floor(x)), row = int32_t(std::floor(y));
  if (LevelGrid::isInside(column, row)) cell = LevelGrid::cellIndex(column, row);
  placeSprites();
}

const char* LevelTempleShaman::animationFor(const char* finished) {
  // Thanks are given once, then he idles. The field is set directly because setMood would choose
  // an animation of its own in the middle of this choice; both moods use the same spot.
  if (mood == kShamanThanking && finished && std::strcmp(finished, "thanks") == 0) {
    mood = kShamanIdle;
  }
  const float r = kavrion::random::nextFloat();
  switch (mood) {
    case kShamanIdle: return r > 0.8f ? "idle2" : "idle1";
    // For example, 0.8 gives "ask_help", 0.6 gives "idle2" and 0.4 gives "idle1".
    case kShamanAskingHelp: return r > 0.7f ? "ask_help" : r > 0.5f ? "idle2" : "idle1";
    case kShamanThanking: return "thanks";
    case kShamanFinal: return r < 0.3f ? "thanks" : "final";
    case kShamanPraying: return "pray";
    default: return nullptr;
  }
}

void LevelTempleShaman::choose(const char* finished) {
  const char* name = animationFor(finished);
  if (!name) return;
  // The mood is read after animationFor, which may have changed it to idle, so the end of "thanks"
  // does not sound again. Praying sounds each time its animation is chosen.
  if (mood == kShamanThanking) kavrion::sound::play(kThanksSound, 1.0f, 0.0f, 0.0f);
  if (mood == kShamanPraying) kavrion::sound::play(kPraySound, 1.0f, 0.0f, 0.0f);
  playAnimation(name, 1.0f, false);
}

void LevelTempleShaman::onAnimationFinished(const char* name) { choose(name); }

void LevelTempleShaman::update(float dt) {
  updateAnimation(dt);
  // Only an idle shaman changes, so one who is thanking finishes that first.
  if (mood == kShamanIdle && isLevelOver()) setMood(kShamanFinal);
}

// --- the temple ---------------------------------------------------------------

LevelTemple::LevelTemple(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      glow(kavrion::video::TextureAtlas::load("buildings/objects1.tai")) {
  // A temple off the grid gives him cell 0 as a valid start.
  shaman = new LevelTempleShaman(LevelGrid::isInside(cell.x, cell.y) ? LevelGrid::cellIndex(cell) : 0,
                                 *this);
  glow.setFrame(kGlowFrame);
  for (auto& fire : fires) {
    fire.load(kFireEmitter);
    fire.setActive(true);
  }
  // Loaded but not switched on here, unlike the other emitters; setPrayerFires does that when a
  // prayer begins.
  for (auto& fire : prayerFires) fire.load(kFireEmitter);
  for (auto& smoke : smokes) {
    smoke.load(kSmokeEmitter);
    smoke.setActive(true);
  }
  const auto* points = GameData::findBuildingActionPoints(typeName.c_str());
  // The index is 6, so at least seven points are needed. With fewer the list stays empty and
  // getAvailableActions offers no prayer.
  if (points && points->size() > kPrayerPointIndex) {
    prayerPoints.push_back((*points)[kPrayerPointIndex]);
  } else {
    kavrion::log("%s: type '%s' has %u action points, fewer than %u; no prayer",
                 "orvu::LevelTemple", typeName.c_str(), points ? uint32_t(points->size()) : 0u,
                 kPrayerPointIndex + 1);
  }
  updateActionPoints();
  // Needed before updateIncomeFactor, which returns early when the factor is still 1 and would
  // leave the costs empty.
  rebuildCosts();
  if (!running) shaman->setMood(destroyed || unreachable ? kShamanAskingHelp : kShamanIdle);
  glowPhase = 0.0f;
  updateIncomeFactor();
}

LevelTemple::~LevelTemple() { delete shaman; }

LevelTemple* LevelTemple::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelTemple>(node);
}

bool LevelTemple::isPrayer(uint32_t action) {
  return std::find(std::begin(kPrayerBits), std::end(kPrayerBits), action) != std::end(kPrayerBits);
}

void LevelTemple::rebuildCosts() {
  for (uint32_t i = 0; i < kCosts; ++i) {
    costs[i] = gradeRecord ? gradeRecord->drops[i] : act::ActionCost();
    // The drops are copied from the grade record each time, so a new factor replaces the old one
    // instead of multiplying it.
    costs[i].drop.multiply(incomeFactor);
  }
}

void LevelTemple::updateIncomeFactor() {
  const LevelServices* owner = levelServices();
  const float booster = owner && owner->hasBoosterActive(kScalesBooster)
                            ? GameData::tuning().scalesBenefit
                            : 1.0f;
  float artefact = isArtefactEquipped(kHeadArtefact) ? kHeadFactor : 1.0f;
  // The artefacts add up before the booster multiplies them: both give 1.1 + 0.15 = 1.25, the
  // second alone 1.15. With a benefit of 2, both would give 2.5.
  if (isArtefactEquipped(kHandArtefact)) artefact += kHandBonus;
  const float factor = booster * artefact;
  if (std::fabs(factor - incomeFactor) < kFactorChange) return;
  incomeFactor = factor;
  rebuildCosts();
}

const act::ActionCost* LevelTemple::getActionCost(uint32_t action) {
  for (uint32_t i = 0; i < kPrayers; ++i) {
    // A prayer with an empty cost falls through to the construction's answer.
    if (action == kPrayerBits[i] && !costs[i].isEmpty()) return &costs[i];
  }
  return LevelConstruction::getActionCost(action);
}

uint32_t LevelTemple::getAvailableActions() {
  uint32_t actions = LevelConstruction::getAvailableActions();
  if (!destroyed && !running && !prayerPoints.empty()) {
    for (uint32_t bit : kPrayerBits) actions |= bit;
  }
  return actions;
}

std::vector<act::ActionPoint>& LevelTemple::getActionPoints(uint32_t action) {
  return isPrayer(action) ? prayerPoints : actionPoints;
}

void LevelTemple::clearActionPoints() {
  prayerPoints.clear();
  LevelConstruction::clearActionPoints();
}

// The prayer point is kept in a list of its own, so it has to be placed here as well; the result
// is the construction's alone.
uint32_t LevelTemple::updateActionPoints() {
  placeActionPoints(prayerPoints);
  return LevelConstruction::updateActionPoints();
}

void LevelTemple::setPrayerFires(bool on) {
  for (auto& fire : prayerFires) fire.setActive(on);
}

bool LevelTemple::progressAction(uint32_t action, float dt) {
  // The mood check lets this through once per prayer. Without it the animation and sound would
  // start again on every call.
  if (isPrayer(action) && shaman && shaman->mood != kShamanPraying) {
    shaman->setMood(kShamanPraying);
    setPrayerFires(true);
  }
  return LevelConstruction::progressAction(action, dt);
}

void LevelTemple::finishAction() {
  // Read before the base finish, which may reset it.
  const uint32_t action = runningAction;
  LevelConstruction::finishAction();
  if (!shaman) return;
  // The moods are set after the base call, so they override one set by a state change during it.
  if (action == act::kActionRepair) shaman->setMood(kShamanThanking);
  if (isPrayer(action)) {
    shaman->setMood(kShamanIdle);
    setPrayerFires(false);
  }
}

void LevelTemple::onStateChanged() {
  LevelConstruction::onStateChanged();
  // A running action keeps its mood, so a state change does not break off a prayer.
  if (shaman && !running) {
    shaman->setMood(destroyed || unreachable ? kShamanAskingHelp : kShamanIdle);
  }
  glowPhase = 0.0f;
}

void LevelTemple::onAttachToLevel() {
  if (shaman) shaman->level = levelServices();
  LevelConstruction::onAttachToLevel();
}

void LevelTemple::update(float dt) {
  // The factor is left alone during an action, so a prayer's cost does not change under way.
  if (!running && !decoration) updateIncomeFactor();
  if (!destroyed) {
    const float before = glowPhase;
    // Two radians a second make one pulse last about 3.14 seconds, with alpha swinging between
    // half and full.
    glowPhase += 2.0f * dt;
    const bool praying = shaman && shaman->mood == kShamanPraying;
    // During a prayer the glow rises to its peak and is held there: each later step starts at the
    // peak and is set back to it. If the prayer begins past the peak, the phase first runs round
    // to it.
    if (praying && before <= kHalfPi && glowPhase >= kHalfPi) glowPhase = kHalfPi;
    while (glowPhase >= kTwoPi) glowPhase -= kTwoPi;
    glow.alpha =
        uint8_t(std::clamp((0.25f * std::sin(glowPhase) + 0.75f) * 255.0f, 0.0f, 255.0f));
    for (auto* set : {fires, prayerFires, smokes}) {
      for (uint32_t i = 0; i < 2; ++i) set[i].update(dt);
    }
    glow.update(dt);
  }
  // During construction the shaman is neither updated here nor drawn in draw.
  if (isBusyConstructing()) {
    LevelConstruction::update(dt);
    return;
  }
  if (!decoration && shaman) {
    shaman->level = levelServices();
    shaman->update(dt);
  }
  LevelConstruction::update(dt);
}

void LevelTemple::setScreenPosition(const Point& point) {
  glow.positionX = point.x;
  glow.positionY = point.y;
  for (uint32_t i = 0; i < 2; ++i) {
    placeEmitter(fires[i], point, kFireOffsets[i]);
    placeEmitter(prayerFires[i], point, kTopOffsets[i]);
    placeEmitter(smokes[i], point, kTopOffsets[i]);
  }
  // Off the grid there is no valid index, so he stays where he was.
  if (shaman && LevelGrid::isInside(cell.x, cell.y)) shaman->setCell(LevelGrid::cellIndex(cell));
  LevelConstruction::setScreenPosition(point);
}

void LevelTemple::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  if (layer != act::kLayerMain || destroyed || decoration) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // He is drawn after the building and before the glow, smoke and fires, which therefore come over
  // him.
  if (shaman && !isBusyConstructing()) {
    shaman->draw(true);
    shaman->draw(false);
  }
  renderer->drawSprite(glow);
  drawHoverHighlight(&glow);
  for (const auto* set : {smokes, prayerFires, fires}) {
    for (uint32_t i = 0; i < 2; ++i) renderer->drawParticles(set[i]);
  }
}

}  // namespace orvu
