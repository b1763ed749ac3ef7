// orvu::LevelQuarry: the quarry's round timer, its crane and frames; its mason's
// animations.
#include "orvu/objects/LevelQuarry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"
#include "orvu/objects/ProductionParts.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::Vector2;
using kavrion::video::Sprite;

namespace {

// The three frame tables are read with the same row, which onStateChanged clamps for kRows entries
// before it indexes. Row 6, for example, gives quarry frame 31, crane frame 474 and shadow frame
// 200, so a row moved in one table must move in the other two.
constexpr int32_t kQuarryFrames[LevelQuarry::kRows] = {29, 29, 29, 29, 29, 30, 31,
                                                       32, 33, 29, 29, 29, 29};
constexpr int32_t kCraneFrames[LevelQuarry::kRows] = {0, 1, 296, 2, 339, 3, 474,
                                                      4, 522, 5, 5,   5, 5};
constexpr int32_t kCraneShadowFrames[LevelQuarry::kRows] = {0, 1, 117, 2, 132, 3, 200,
                                                            4, 224, 5, 5,   5, 5};
constexpr int32_t kHeadArtefact = 0;  // worn, a tenth more rocks
constexpr float kHeadArtefactFactor = 1.1f;
constexpr float kLiftProgressCap = 0.99f;  // the output waits for the lift's end
constexpr float kPickVolume = 0.25f;
constexpr float kTimeSlack = 1e-4f;  // seconds a sum of frame times may fall short by
constexpr Vector2 kStandLow = {0.29f, 0.1f};  // ruin or below grade 3
constexpr Vector2 kStandHigh = {0.29f, 0.4f};

// Filled by position: the rare level-over pick is "thanks" again and the usual one is "final", so
// the cheer shares its animation with state 2.
const SharedAnimationNames kMasonNames = {"head_up", "head_down", "look_loop",
                                          "idle",    "look",      "ask_help",
                                          "thanks",  "thanks",    "final"};

// The animation's length in the sprite's atlases (first of the name); 0 without it.
float animationLength(const Sprite& sprite, const char* name) {
  // The first atlas that knows the name decides, even when its length turns out unusable; later
  // atlases are not asked. 30 frames at 15 fps give 2 s, and an fps of zero gives 0 instead of a
  // division by zero.
  for (kavrion::video::TextureAtlas* atlas : sprite.getAtlases()) {
    const auto* found = atlas->findAnimation(name);
    if (!found) continue;
    const float length = found->fps > 0.0f ? float(found->framesCount) / found->fps : 0.0f;
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
  }
  return 0.0f;
}

}  // namespace

// --- the mason -------------------------------------------------------------

LevelQuarryMason::LevelQuarryMason(const Point& at, LevelQuarry& owner)
    : LevelProductionUnit("mason", LevelGrid::isInside(at.x, at.y) ? LevelGrid::cellIndex(at) : 0,
                          {"units/mason1", "units/mason2"},
                          {"units/mason1_shadow", "units/mason2_shadow"}),
      quarry(owner),
      home(at) {
  // Must come before setState, which starts an animation; until here the pointer still names the
  // gardener's set.
  sharedNames = &kMasonNames;
  setState(kProductionUnitIdle);
  advanceAnimation(kavrion::random::nextFloat());
}

// Read anew at each setState, so a changed grade or a ruin moves him when a state is next set, as
// onStateChanged does while no action runs.
Vector2 LevelQuarryMason::standSpot() const {
  return quarry.destroyed || quarry.grade < 3 ? kStandLow : kStandHigh;
}

// The stand spot counts for the shared states alone. Hewing and watching leave him where he
// already stands.
void LevelQuarryMason::setState(int32_t value) { enterState(value, home, standSpot()); }

// shiftHome needs the old and the new cell, so home is overwritten after it.
void LevelQuarryMason::setHome(const Point& at) {
  shiftHome(home, at);
  home = at;
}

void LevelQuarryMason::onAnimationFinished(const char* name) {
  // The shared states leave the choice to the base, which may itself change the state: thanks that
  // ended go back to idle before the next animation is picked.
  if (state <= kProductionUnitLevelOver) {
    playAnimation(chooseSharedAnimation(name), 1.0f, false);
    return;
  }
  headUp = false;
  // Played without looping: its end comes back to this method, which starts the next stroke for as
  // long as he hews.
  if (state == kMasonHewing) playAnimation("kirka", 1.0f, false);
  if (state == kMasonWatching) playAnimation("idle_left", 1.0f, false);
}

void LevelQuarryMason::onAnimationTag(const char* name) {
  if (std::strcmp(name, "kirka") == 0) kavrion::sound::play(kPickSound, kPickVolume, 0.0f, 0.0f);
}

// --- the quarry ------------------------------------------------------------

LevelQuarry::LevelQuarry(const char* type, uint32_t gradeValue, bool isDestroyed, int32_t sub,
                         const Point& at)
    : LevelSelfWorkedConstruction(type, gradeValue, isDestroyed, sub, at),
      quarrySprite(kavrion::video::TextureAtlas::load("buildings/objects4")) {
  crane = makeUnitSprite({"buildings/quarry_crane1", "buildings/quarry_crane2",
                                "buildings/quarry_crane3", "buildings/quarry_crane4"});
  craneShadow = makeUnitSprite(
      {"buildings/quarry_crane_shadow1", "buildings/quarry_crane_shadow2",
       "buildings/quarry_crane_shadow3", "buildings/quarry_crane_shadow4"},
      true);
  // Made after both crane sprites, because onStateChanged takes a mason that exists as the sign
  // that it may dereference them. It also precedes setCellPosition, so that he can be given his
  // home.
  mason = new LevelQuarryMason(cell, *this);
  setCellPosition(cell);
  updateVisualState();
  // Fills the frame arrays for the first draw and picks the mason's state, which a call made
  // before he existed would have left out.
  onStateChanged();
}

LevelQuarry::LevelQuarry(const Point& at, const Point& /*footprint*/)
    : LevelQuarry("quarry", 1, false, 0, at) {}

LevelQuarry::~LevelQuarry() {
  delete mason;
  delete crane;
  delete craneShadow;
}

LevelQuarry* LevelQuarry::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuarry>(node);
}

// Seconds a round lasts: a speed of 0.05 gives 20 s. A result of 0 means no round is possible, be
// it for a missing grade record or for a speed that is zero, negative or not finite.
float LevelQuarry::roundPeriod() const {
  const float speed = gradeRecord ? gradeRecord->drops[0].speed : 0.0f;
  return speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
}

// Grades 0 and 1 use suffix 0, grade 2 uses 1, grade 3 uses 2 and higher grades use 3, so a lift
// at grade 3 is "action2". The name is returned by value; keep the object alive while its c_str()
// is in use.
LevelQuarry::AnimationName LevelQuarry::craneAnimation(const char* kind) const {
  char name[AnimationName::capacity()];
  const uint32_t level = grade >= 4 ? 3 : (grade == 3 ? 2 : (grade == 2 ? 1 : 0));
  std::snprintf(name, sizeof name, "%s%u", kind, level);
  return name;
}

float LevelQuarry::liftLength() const {
  return animationLength(*crane, craneAnimation("action").c_str());
}

void LevelQuarry::getProduction(act::ResourceList& out) const {
  // Emptied before the speed test, so a caller's reused list doesn't keep old amounts when the
  // quarry yields nothing.
  out.entries.clear();
  if (!(roundPeriod() > 0.0f)) {
    if (!reportedNoSpeed_) {
      reportedNoSpeed_ = true;
      kavrion::log(
          "%s: the first drop record of grade %u has no usable speed; the quarry yields nothing",
          "orvu::LevelQuarry::getProduction", grade);
    }
    return;
  }
  const float factor = isArtefactEquipped(kHeadArtefact) ? kHeadArtefactFactor : 1.0f;
  // A positive period proves that gradeRecord is not null, so it may be dereferenced here.
  scaledProduction(gradeRecord->drops[0], factor, out);
}

void LevelQuarry::playCrane(const char* kind, bool loop) {
  const AnimationName animation = craneAnimation(kind);
  const char* name = animation.c_str();
  // Drops an end still pending from an earlier lift, which would otherwise finish the new phase at
  // its first update.
  liftEndsNow_ = false;
  if (animationLength(*crane, name) > 0.0f) {
    crane->playAnimation(name, 1.0f, loop);
    crane->update(0.0f);
  } else {
    crane->stopAnimation();
    // A lift that cannot play is over at the next update.
    liftEndsNow_ = std::strcmp(kind, "action") == 0;
  }
  // Checked apart from the crane: a shadow without the animation merely stops and has no say in
  // when the lift ends.
  if (animationLength(*craneShadow, name) > 0.0f) {
    craneShadow->playAnimation(name, 1.0f, loop);
    craneShadow->update(0.0f);
  } else {
    craneShadow->stopAnimation();
  }
}

// The crane's events alone decide the end. Finished events of "idle" or "return" don't match the
// lift's name and are passed over.
bool LevelQuarry::animateCrane(float dt) {
  craneShadow->update(dt);
  if (liftEndsNow_) {
    liftEndsNow_ = false;
    return true;
  }
  const int32_t count = crane->update(dt);
  const AnimationName lift = craneAnimation("action");
  for (int32_t i = 0; i < count; ++i) {
    const kavrion::video::SpriteEvent& e = crane->events[i];
    if (e.kind == kavrion::video::kSpriteEventFinished && e.animation &&
        std::strcmp(e.animation->name.c_str(), lift.c_str()) == 0) {
      return true;
    }
  }
  return false;
}

// Switches mason and crane together but leaves progress to updateGrowth. A round goes from
// kWaiting through kLifting to kIdle, and tick passes on whether kIdle is reached when it asks for
// the next one.
void LevelQuarry::setPhase(int32_t value) {
  if (value == kWaiting) {
    mason->setState(kMasonHewing);
    waitingTimer = 0.0f;
    playCrane("idle", true);
  } else if (value == kLifting) {
    mason->setState(kMasonWatching);
    kavrion::sound::play(kCraneSound, 1.0f, 0.0f, 0.0f);
    playCrane("action", false);
  } else {
    mason->setState(kProductionUnitIdle);
    playCrane("idle", true);
  }
  phase = value;
}

// Splits the period into a wait and the lift. With a period of 20 s and a lift of 4 s the wait is
// 16 s: progress is 0.4 after 8 s, 0.8 as the lift starts and 0.9 halfway through it. A lift
// longer than the period makes the wait negative, so lifting starts at the first waiting update
// and the round lasts as long as the lift.
void LevelQuarry::updateGrowth(float dt) {
  const float period = roundPeriod();
  const float lift = liftLength();
  const float wait = period - lift;
  if (phase == kIdle) {
    animateCrane(dt);
  } else if (phase == kWaiting) {
    animateCrane(dt);
    waitingTimer += dt;
    if (waitingTimer + kTimeSlack >= wait) {
      setPhase(kLifting);
      progress = period > 0.0f ? std::max(0.0f, wait) / period : 0.0f;
    } else {
      // The wait is still positive here, so the period is too and the division holds.
      progress = waitingTimer / period;
    }
  } else if (phase == kLifting) {
    if (animateCrane(dt)) {
      setPhase(kIdle);
      // Must follow setPhase, which starts the looping "idle"; in the other order that would
      // replace the return at once.
      playCrane("return", false);
      progress = 1.0f;
    } else {
      // Rescales the time played to the lift's seconds, falling back on the atlas length when the
      // sprite reports no duration.
      const float length = crane->duration > 0.0f ? crane->duration : lift;
      const float lifted = length > 0.0f ? lift * crane->time / length : 0.0f;
      progress = std::min(kLiftProgressCap, (std::max(0.0f, wait) + lifted) / period);
    }
  }
}

void LevelQuarry::tick(float dt) {
  if (unreachable || decoration) return;
  mason->level = levelServices();
  const production::RoundStart round = production::bankRound(*this, dt, phase == kIdle, *mason);
  if (round == production::RoundStart::kNoSpeed) {
    act::ResourceList none;
    getProduction(none);  // reports the record once
  } else if (round == production::RoundStart::kStart) {
    setPhase(kWaiting);
  }
  // He cheers from idle and not out of a round: while he hews or watches the lift, the cheer waits
  // for setPhase(kIdle).
  if (!running && mason->state == kProductionUnitIdle && mason->isLevelOver()) {
    mason->setState(kProductionUnitLevelOver);
  }
  LevelSelfWorkedConstruction::tick(dt);
}

void LevelQuarry::startAction(uint32_t action) {
  // Abandons a round under way. The phase is set directly, so the crane keeps its current
  // animation until finishAction calls setPhase.
  phase = kIdle;
  mason->setState(kProductionUnitIdle);
  LevelSelfWorkedConstruction::startAction(action);
}

void LevelQuarry::finishAction() {
  // Noted before the base call, which may change it.
  const uint32_t action = runningAction;
  LevelSelfWorkedConstruction::finishAction();
  setPhase(kIdle);
  if (action == act::kActionBuild || action == act::kActionRepair ||
      action == act::kActionUpgrade) {
    // Comes after setPhase(kIdle), which would put him back to idle and lose the thanks.
    mason->setState(kProductionUnitThanks);
  }
}

void LevelQuarry::onStateChanged() {
  // The construction asks before the quarry's own parts are made.
  if (!mason) return;
  const int32_t rows[2] = {construction::clampTableRow(typeName.c_str(), stateRow, kRows),
                           construction::clampTableRow(typeName.c_str(), partnerRow, kRows)};
  for (int i = 0; i < 2; ++i) {
    quarryFrames[i] = kQuarryFrames[rows[i]];
    craneFrames[i] = kCraneFrames[rows[i]];
    craneShadowFrames[i] = kCraneShadowFrames[rows[i]];
  }
  quarrySprite.setFrame(uint32_t(quarryFrames[0]));
  // A still frame is set only while nothing plays, so a change of state doesn't break into a
  // running crane animation.
  if (!crane->animation) crane->setFrame(uint32_t(craneFrames[0]));
  if (!craneShadow->animation) craneShadow->setFrame(uint32_t(craneShadowFrames[0]));
  if (!running) {
    mason->setState(destroyed || unreachable ? kProductionUnitAskingHelp : kProductionUnitIdle);
  }
}

void LevelQuarry::update(float dt) {
  if (!running && !decoration) {
    mason->level = levelServices();
    mason->updateAnimation(dt);
  }
  const kavrion::video::Color tint(getTintColor());
  const uint8_t shown = construction::scaledAlpha(255, alpha);
  // The shadow shares the fade but not the tint.
  quarrySprite.colour = crane->colour = tint;
  quarrySprite.alpha = crane->alpha = craneShadow->alpha = shown;
  // The crane is not advanced here: animateCrane does that from updateGrowth, and a second advance
  // would shorten the lift.
  quarrySprite.update(dt);
  LevelSelfWorkedConstruction::update(dt);
}

void LevelQuarry::setScreenPosition(const Point& point) {
  // A cell off the grid (a malformed level) leaves him where he is.
  if (mason && LevelGrid::isInside(cell.x, cell.y)) mason->setHome(cell);
  // The sprites follow the pixel point, while the mason's place comes from the grid cell.
  for (Sprite* sprite : {&quarrySprite, crane, craneShadow}) {
    if (!sprite) continue;
    sprite->positionX = point.x;
    sprite->positionY = point.y;
  }
  LevelSelfWorkedConstruction::setScreenPosition(point);
}

void LevelQuarry::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelSelfWorkedConstruction::draw(layer);
  if (layer != act::kLayerMain) return;
  // Drawn from back to front: the mason stands over the crane's shadow, and the quarry and crane
  // may cover him.
  drawTableSprite(craneShadow, craneShadowFrames[0], craneShadowFrames[1], false);
  if (!decoration && !running) {
    mason->draw(true);
    mason->draw(false);
  }
  drawTableSprite(&quarrySprite, quarryFrames[0], quarryFrames[1], true);
  drawTableSprite(crane, craneFrames[0], craneFrames[1], true);
}

}  // namespace orvu
