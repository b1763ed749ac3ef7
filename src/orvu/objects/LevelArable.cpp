// orvu::LevelArable: the field's round of sowing, growth, ripening, mowing and
// hauling, its frames and drawing; its farmer's spots, walks and work.
#include "orvu/objects/LevelArable.h"

#include <algorithm>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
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

constexpr const char* kFieldAtlas = "buildings/objects4";
constexpr const char* kWheatAtlas = "buildings/arable_wheat";
constexpr const char* kWheatShadowAtlas = "buildings/arable_wheat_shadow";
// The donkey's frames are spread over two atlases, which donkeySprite joins into one sprite.
constexpr const char* kDonkeyAtlases[] = {"buildings/arabledonkey1", "buildings/arabledonkey2"};
constexpr const char* kDonkeyShadowAtlas = "buildings/arabledonkey1_shadow";
constexpr int32_t kHornOfPlenty = 10;  // the booster kind that raises the output
constexpr int32_t kFasterFieldArtefact = 22;
constexpr int32_t kRicherFieldArtefact = 8;
constexpr float kWalkBackSpeed = 2.0f;

// The farmer's spots, from the field's cell.
constexpr Vector2 kStand = {0.0f, 0.0f};
constexpr Vector2 kEdge = {0.0f, -0.5f};
constexpr Vector2 kSecondSpot = {0.0f, 0.3f};

// The field sprites' and the donkey's frames by state row.
constexpr int32_t kFieldFrames[LevelArable::kFieldSprites][production::kStateRows] = {
    {7, 7, 7, 8, 9, 9, 9, 9, 9, 7, 7, 7, 7},
    {10, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12},
    {13, 13, 13, 13, 13, 13, 13, 14, 15, 13, 13, 13, 16},
};
constexpr int32_t kDonkeyFrames[production::kStateRows] = {0, 1, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0};

// Shadows are multiplied onto the ground, so they darken it instead of covering it.
Sprite atlasSprite(const char* name, bool shadow) {
  Sprite sprite(kavrion::video::TextureAtlas::load(name));
  if (shadow) sprite.blendMode = kavrion::video::kBlendModeMultiply;
  return sprite;
}

// Atlases that fail to load are skipped, and with none left an empty sprite is returned. The
// caller owns the result; the field deletes it in its destructor.
Sprite* donkeySprite() {
  kavrion::video::TextureAtlas* atlases[2] = {};
  uint32_t n = 0;
  for (const char* name : kDonkeyAtlases) {
    if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(name)) {
      atlases[n++] = atlas;
    }
  }
  return n ? Sprite::fromAtlases(atlases, n) : new Sprite();
}

// A home outside the grid gives index 0, so cellIndex is asked only about cells that exist.
int32_t homeIndex(const Point& home) {
  return LevelGrid::isInside(home.x, home.y) ? LevelGrid::cellIndex(home) : 0;
}

}  // namespace

// --- the farmer -------------------------------------------------------------

LevelArableFarmer::LevelArableFarmer(const Point& homeCell, LevelArable& owner)
    : LevelProductionUnit("farmer", homeIndex(homeCell), {"units/farmer1", "units/farmer2"},
                          {"units/farmer1_shadow", "units/farmer2_shadow"}),
      field(owner),
      home(homeCell) {
  setState(kProductionUnitIdle);
  // A random start within the animation keeps several farmers from moving in step.
  advanceAnimation(kavrion::random::nextFloat());
}

void LevelArableFarmer::setState(int32_t value) { enterState(value, home, kStand); }

// The state encodes both the work and its patches: sowing two gives 5 + 2 - 1 = 6, mowing three
// gives 8 + 3 - 1 = 10. It must be set before pickWalkAnimation, which reads it.
void LevelArableFarmer::startRound(int32_t first, int32_t patches) {
  walkToSpot(home, kEdge, 0, -1);
  state = first + std::clamp(patches, 1, 3) - 1;
  workFraction = 0.0f;
  pickWalkAnimation();
}

void LevelArableFarmer::startSowing(int32_t patches) { startRound(kFarmerSowOnePatch, patches); }

void LevelArableFarmer::startMowing(int32_t patches) { startRound(kFarmerMowOnePatch, patches); }

void LevelArableFarmer::walkToEdge() {
  walkToSpot(home, kEdge, 0, -1);
  state = kFarmerAtEdge;
  pickWalkAnimation();
}

void LevelArableFarmer::walkToStand() {
  walkToSpot(home, kStand, 1, 0);
  state = kFarmerAtStand;
  pickWalkAnimation();
}

void LevelArableFarmer::walkBack() {
  walkToSpot(home, kStand, 0, 1);
  state = kFarmerWalkingBack;
  pickWalkAnimation();
}

// shiftHome needs the old home as well as the new one, so home is overwritten only afterwards.
void LevelArableFarmer::setHome(const Point& cell) {
  shiftHome(home, cell);
  home = cell;
}

void LevelArableFarmer::pickWalkAnimation() {
  const bool back = state == kFarmerWalkingBack;
  playWalkAnimation(back ? kWalkBackSpeed : 1.0f, back);
}

// Valid for part 0 to 2. The callers make sure that the state is one of sowing or mowing, 5 to 10.
const char* LevelArableFarmer::workName(int32_t part) const {
  static const char* const kSow[3] = {"sows_left", "sows_right", "sows_left2"};
  static const char* const kMow[3] = {"mow_left", "mow_right", "mow_left2"};
  return state >= kFarmerMowOnePatch ? kMow[part] : kSow[part];
}

// Chains the strokes of a round. With three patches the left stroke leads to the right one, then
// he walks to the second spot, where update starts the third, and after that he walks back. With
// one or two patches he walks back after the left or the right stroke.
void LevelArableFarmer::onAnimationFinished(const char* name) {
  if (state <= kProductionUnitLevelOver) {
    playAnimation(chooseSharedAnimation(name), 1.0f, false);
    return;
  }
  headUp = false;
  // A path of two or more points means he is still walking, so the walk animation is started
  // again.
  if (path.size() >= 2) {
    pickWalkAnimation();
    return;
  }
  if (state < kFarmerSowOnePatch || state > kFarmerMowThreePatches || !name) return;
  // Sowing and mowing have three states each, so the remainder gives the patches: state 9 gives (9
  // - 5) % 3 + 1 = 2.
  const int32_t parts = (state - kFarmerSowOnePatch) % 3 + 1;
  const bool left = std::strcmp(name, workName(0)) == 0;
  const bool right = std::strcmp(name, workName(1)) == 0;
  // The end of some other animation, such as the walk, must not advance the strokes.
  if (!left && !right && std::strcmp(name, workName(2)) != 0) return;
  if (left && parts > 1) {
    playAnimation(workName(1), 1.0f, false);
  } else if (right && parts == 3) {
    walkToSpot(home, kSecondSpot, 0, 1);
    pickWalkAnimation();
  } else {
    walkBack();
  }
}

float LevelArableFarmer::getWorkFraction() {
  // Outside the working states the stored fraction is returned; startRound resets it to 0.
  if (state < kFarmerSowOnePatch || state > kFarmerMowThreePatches) return workFraction;
  return workFractionOf((state - kFarmerSowOnePatch) % 3 + 1, workName(0), workName(1),
                        workName(2));
}

void LevelArableFarmer::update(float dt) {
  // Taken before the step, so that walking and ended are both true only in the step that completes
  // a walk. Without it an idle farmer would be set to idle again in each step.
  const bool walking = path.size() >= 2;
  if (walkAlong(kWalkFactor * GameData::tuning().walkSpeed * dt)) pickWalkAnimation();
  const bool ended = path.size() < 2;
  switch (state) {
    case kProductionUnitIdle:
      if (walking && ended) setState(kProductionUnitIdle);
      if (isLevelOver()) setState(kProductionUnitLevelOver);
      break;
    case kFarmerWalkingBack:
      if (ended)
        setState(kProductionUnitIdle);
      else
        pickWalkAnimation();
      break;
    case kFarmerAtEdge:
      if (ended) playAnimation("idle_left", 1.0f, true);
      break;
    case kFarmerAtStand:
      if (ended) playAnimation("idle_right", 1.0f, true);
      break;
    default:
      // Sowing and mowing start where the walk ends: on the field's own cell with
      // the second stroke, elsewhere with the first.
      if (state >= kFarmerSowOnePatch && state <= kFarmerMowThreePatches && walking && ended) {
        playAnimation(workName(cell == homeIndex(home) ? 2 : 0), 1.0f, false);
      }
      break;
  }
}

// --- the field --------------------------------------------------------------

LevelArable::LevelArable(const char* type, uint32_t gradeValue, bool isDestroyed, int32_t sub,
                         const Point& at)
    : LevelSelfWorkedConstruction(type, gradeValue, isDestroyed, sub, at) {
  setUp();
}

LevelArable::LevelArable(const Point& at, const Point& footprint)
    : LevelSelfWorkedConstruction(at, footprint) {
  setUp();
}

// Shared by both constructors. The sprites, the farmer and the donkey must exist before setPhase,
// which uses them without a null test.
void LevelArable::setUp() {
  for (production::RowSprite& f : fields) f.sprite = atlasSprite(kFieldAtlas, false);
  for (Patch& p : patches) {
    p.growing = atlasSprite(kWheatAtlas, false);
    p.ripe = atlasSprite(kWheatAtlas, false);
    p.growingShadow = atlasSprite(kWheatShadowAtlas, true);
    p.ripeShadow = atlasSprite(kWheatShadowAtlas, true);
  }
  donkeyShadow = atlasSprite(kDonkeyShadowAtlas, true);
  setWheatAlpha(0.0f, 0.0f);
  farmer = new LevelArableFarmer(cell, *this);
  donkey = donkeySprite();
  chooseFrames();
  setPhase(kIdle);
  setCellPosition(cell);
  updateVisualState();
  onStateChanged();
  update(0.0f);
}

LevelArable::~LevelArable() {
  delete farmer;
  delete donkey;
}

LevelArable* LevelArable::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelArable>(node);
}

// The first drop record of the grade, or null when the field has no grade record.
const act::ActionCost* LevelArable::productionRecord() const {
  return gradeRecord ? &gradeRecord->drops[0] : nullptr;
}

// Multiplies the bonuses into one factor before scaling. With only artefact 8 worn, a drop of 10
// becomes 11.5 and is cut to 11.
void LevelArable::getProduction(act::ResourceList& out) const {
  out.entries.clear();
  const act::ActionCost* record = productionRecord();
  // Written as a negated comparison so that a speed that is not a number is refused too. The list
  // is already empty at this point, and the message is logged once per field.
  if (!record || !(record->speed > 0.0f)) {
    if (!reportedNoSpeed_) {
      reportedNoSpeed_ = true;
      kavrion::log("%s: the drop record of grade %u has no usable speed; the field yields nothing",
                   "orvu::LevelArable::getProduction", grade);
    }
    return;
  }
  float factor = 1.0f;
  const LevelServices* owner = levelServices();
  if (owner && owner->hasBoosterActive(kHornOfPlenty)) factor = GameData::tuning().hornBenefit;
  if (isArtefactEquipped(kRicherFieldArtefact)) factor *= kOutputBonus;
  if (problem) factor *= problem->roundFactor;
  out = act::ResourceList::scaled(record->drop, factor);
}

// Grade 0 still counts as one patch, which keeps the division by this count in updateGrowth valid.
// Grade 4 counts as three.
int32_t LevelArable::patchCount() const { return int32_t(std::clamp<uint32_t>(grade, 1, 3)); }

float LevelArable::speedFactor() const {
  const bool working = phase != kIdle && !running && !destroyed;
  return working && isArtefactEquipped(kFasterFieldArtefact) ? kSpeedBonus : 1.0f;
}

// Must follow a change of the wheat's alpha, or the shadows would keep the old strength.
void LevelArable::syncShadows() {
  for (Patch& p : patches) {
    p.growingShadow.alpha = p.growing.alpha;
    p.ripeShadow.alpha = p.ripe.alpha;
  }
}

void LevelArable::setWheatAlpha(float growing, float ripe) {
  for (Patch& p : patches) {
    p.growing.setAlpha(growing);
    p.ripe.setAlpha(ripe);
  }
  syncShadows();
}

// With ripeToo false the ripe sprites stay on the frame that setPhase chose while they fade in.
void LevelArable::animateWheat(float dt, bool ripeToo) {
  for (Patch& p : patches) {
    p.growing.update(dt);
    p.growingShadow.update(dt);
    if (!ripeToo) continue;
    p.ripe.update(dt);
    p.ripeShadow.update(dt);
  }
}

// The donkey and its shadow play the same animation together. Hauling is timed by the donkey's
// alone.
void LevelArable::playDonkey(const char* name, bool loop) {
  production::playOrEnd(*donkey, name, loop, "donkey");
  production::playOrEnd(donkeyShadow, name, loop, "donkey shadow");
}

// Enters a phase: sets the looks of the wheat and sends the farmer on his way, then stores the
// phase. Progress is left to the caller. Mowing has no case of its own, because the farmer was
// already sent when ripening began.
void LevelArable::setPhase(int32_t value) {
  const int32_t worked = patchCount();
  switch (value) {
    case kSowing:
      setWheatAlpha(0.0f, 0.0f);
      farmer->startSowing(worked);
      break;
    case kGrowth: {
      const char* kGrowthNames[kPatches] = {"wheat0", "wheat1", "wheat2"};
      // From grade 4 two animations cover the whole field, so the third patch has no growing
      // wheat. Their shadows have names of their own.
      if (grade >= 4) {
        patches[0].growing.setAlpha(1.0f);
        patches[1].growing.setAlpha(1.0f);
        production::playOrEnd(patches[0].growing, "wheat31", false, "arable");
        production::playOrEnd(patches[1].growing, "wheat32", false, "arable");
        production::playOrEnd(patches[0].growingShadow, "wheat0", false, "arable shadow");
        production::playOrEnd(patches[1].growingShadow, "wheat3", false, "arable shadow");
      } else {
        for (int32_t i = 0; i < worked; ++i) {
          patches[i].growing.setAlpha(1.0f);
          production::playOrEnd(patches[i].growing, kGrowthNames[i], false, "arable");
          production::playOrEnd(patches[i].growingShadow, kGrowthNames[i], false, "arable shadow");
        }
      }
      syncShadows();
      animateWheat(0.0f, true);
      farmer->walkToEdge();
      break;
    }
    case kRipening: {
      if (grade >= 4) {
        // The ripe wheat of grade 4 has separate frames, but its shadows share frames 1 to 3 with
        // grades 2 and 3. Grade 1 uses frame 0 for both.
        const uint32_t ripe[kPatches] = {5, 6, 7};
        for (uint32_t i = 0; i < kPatches; ++i) {
          patches[i].ripe.setFrame(ripe[i]);
          patches[i].ripeShadow.setFrame(i + 1);
        }
      } else if (grade >= 2) {
        for (int32_t i = 0; i < worked; ++i) {
          patches[i].ripe.setFrame(uint32_t(i + 1));
          patches[i].ripeShadow.setFrame(uint32_t(i + 1));
        }
      } else {
        patches[0].ripe.setFrame(0);
        patches[0].ripeShadow.setFrame(0);
      }
      animateWheat(0.0f, true);
      ripeningTimer = 0.0f;
      // He sets out while the wheat still ripens, so the mowing phase finds him on his way or at
      // work.
      farmer->startMowing(worked);
      break;
    }
    case kHauling:
      setWheatAlpha(0.0f, 0.0f);
      farmer->walkToStand();
      playDonkey("action", false);
      kavrion::sound::play(kDonkeySound, 1.0f, 0.0f, 0.0f);
      break;
    case kIdle:
      setWheatAlpha(0.0f, 0.0f);
      farmer->setState(kProductionUnitIdle);
      playDonkey("idle", true);
      break;
    default: break;
  }
  phase = value;
}

// Each phase from sowing to hauling fills a fifth of progress. Growth, ripening and hauling end
// here by their animation or timer; sowing and mowing end in tick, which watches the farmer.
void LevelArable::updateGrowth(float dt) {
  const int32_t worked = patchCount();
  switch (phase) {
    case kSowing: progress = 0.2f * farmer->getWorkFraction(); break;
    case kGrowth: {
      animateWheat(dt, true);
      // An animation that could not play, or one of no length, is over at once.
      if (!patches[0].growing.animation) {
        setPhase(kRipening);
        progress = 0.4f;
      } else {
        progress = 0.2f + 0.2f * production::playedFraction(patches[0].growing);
      }
      break;
    }
    case kRipening:
      ripeningTimer += dt;
      if (ripeningTimer >= kRipeningSeconds) {
        setPhase(kMowing);
        progress = 0.6f;
      } else {
        // The timer serves directly as a fraction because ripening lasts one second; another
        // kRipeningSeconds would need a division here and in the fades. At 0.25 progress is 0.45,
        // the growing wheat has alpha 0.75 and the ripe 0.25.
        progress = 0.4f + 0.2f * ripeningTimer;
        // A grade-4 field grows its wheat on two patches: only they fade out.
        const int32_t grown = grade >= 4 ? 2 : worked;
        for (int32_t i = 0; i < worked; ++i) {
          if (i < grown) patches[i].growing.setAlpha(1.0f - ripeningTimer);
          patches[i].ripe.setAlpha(ripeningTimer);
        }
        syncShadows();
      }
      animateWheat(dt, false);
      break;
    case kMowing: {
      // Counts the patches mown so far. It starts at the full count, which holds once the farmer
      // has left the mowing states and is walking back.
      float m = float(worked);
      const float f = farmer->getWorkFraction();
      if (farmer->state == kFarmerMowOnePatch) m = f;
      if (farmer->state == kFarmerMowTwoPatches) m = 2.0f * f;
      if (farmer->state == kFarmerMowThreePatches) m = 3.0f * f;
      for (int32_t i = 0; i < worked; ++i) {
        // A patch stays full for the first half of its stroke and fades in the second. With three
        // patches and m = 1.75 the first is gone, the second is at 0.5 and the third is still
        // full.
        patches[i].ripe.setAlpha(std::clamp((float(i + 1) - m) * 2.0f, 0.0f, 1.0f));
      }
      syncShadows();
      progress = 0.6f + 0.2f * m / float(worked);
      break;
    }
    case kHauling:
      if (donkey->animation) {
        // Held at the cap while the donkey plays. The value 1, on which tick pays out, is set only
        // when the animation is over.
        progress = std::min(0.8f + 0.2f * production::playedFraction(*donkey),
                            production::kRunningProgressCap);
      } else {
        setPhase(kIdle);
        progress = 1.0f;
      }
      break;
    default: animateWheat(dt, true); break;
  }
}

// Advances the round, pays out a finished one, then starts the next or moves on from a phase that
// the farmer has completed. The farmer and the base come last, with the same scaled time.
void LevelArable::tick(float dt) {
  if (unreachable || decoration) return;
  farmer->level = levelServices();
  dt *= speedFactor();
  if (!running && !destroyed) {
    updateGrowth(dt);
    // The output is worked out when the round ends, so a horn or an artefact counts if it is
    // active at that moment.
    if (progress >= 1.0f) {
      progress = 0.0f;
      act::ResourceList output;
      getProduction(output);
      pendingGain.addList(output);
    }
  }
  // Read after updateGrowth, which can change phase and give the farmer a new state.
  const int32_t unit = farmer->state;
  const act::ActionCost* record = productionRecord();
  // A new round waits until the last output has been delivered and the farmer is free. Asking for
  // help counts as free, since the field is known to be intact here.
  if (phase == kIdle && progress <= 0.0f && !running && !destroyed &&
      (unit == kProductionUnitIdle || unit == kProductionUnitAskingHelp) &&
      !hasUndeliveredProduction()) {
    // A record that yields nothing starts no round.
    if (!record || !(record->speed > 0.0f)) {
      // The list is thrown away; the call is made for the message that getProduction logs once.
      act::ResourceList none;
      getProduction(none);
    } else if (!problem) {
      setPhase(kSowing);
    } else if (problem->checkRound()) {
      // The factor is taken before sowing, and getProduction applies it when this round ends.
      problem->takeRoundFactor();
      setPhase(kSowing);
    }
  } else if ((phase == kSowing || phase == kMowing) &&
             (unit == kProductionUnitIdle || unit == kFarmerWalkingBack)) {
    setPhase(phase == kSowing ? kGrowth : kHauling);
  }
  if (!running && !decoration) farmer->update(dt);
  LevelSelfWorkedConstruction::tick(dt);
}

void LevelArable::update(float dt) {
  // The same factor as in tick, so the animations keep pace with the round they time.
  dt *= speedFactor();
  const kavrion::video::Color tint(getTintColor());
  const uint8_t alpha = mainSprite ? mainSprite->alpha : 255;
  // The wheat takes only the tint. Its alpha belongs to the phases and must not be overwritten
  // with the building's, as is done for the field sprites.
  for (Patch& p : patches) p.growing.colour = p.ripe.colour = tint;
  for (production::RowSprite& f : fields) {
    f.sprite.colour = tint;
    f.sprite.alpha = alpha;
    f.sprite.update(dt);
  }
  donkey->alpha = donkeyShadow.alpha = alpha;
  donkey->update(dt);
  donkeyShadow.update(dt);
  if (!running && !decoration) {
    farmer->level = levelServices();
    // Only the animation advances here; his walk advances in tick.
    farmer->updateAnimation(dt);
  }
  LevelSelfWorkedConstruction::update(dt);
}

void LevelArable::startAction(uint32_t action) {
  // The phase is set directly, without the looks of setPhase. The wheat is not drawn while an
  // action runs, and finishAction resets it through setPhase.
  phase = kIdle;
  farmer->setState(kProductionUnitIdle);
  LevelSelfWorkedConstruction::startAction(action);
  onStateChanged();
}

void LevelArable::finishAction() {
  const uint32_t action = runningAction;
  LevelSelfWorkedConstruction::finishAction();
  // This puts the farmer back to idle, so his thanks must be set after it.
  setPhase(kIdle);
  if (action == act::kActionBuild || action == act::kActionRepair ||
      action == act::kActionUpgrade) {
    farmer->setState(kProductionUnitThanks);
  }
}

// Each field sprite gets the frame of the current state row and of the other row, both kept for
// drawRowSprite. The donkey and its shadow simply take the current one.
void LevelArable::chooseFrames() {
  const production::StateRows rows = production::stateRowsOf(*this);
  for (uint32_t i = 0; i < kFieldSprites; ++i) {
    fields[i].current = kFieldFrames[i][rows.current];
    fields[i].other = kFieldFrames[i][rows.other];
    fields[i].sprite.setFrame(uint32_t(fields[i].current));
  }
  donkey->setFrame(uint32_t(kDonkeyFrames[rows.current]));
  donkeyShadow.setFrame(uint32_t(kDonkeyFrames[rows.current]));
}

void LevelArable::updateVisualState() {
  LevelSelfWorkedConstruction::updateVisualState();
  // The base constructor asks before the field's own parts exist.
  if (farmer) chooseFrames();
}

// While an action runs, the farmer is left as he is. Otherwise he asks for help at a ruined or
// unreachable field, and idles at a working one.
void LevelArable::onStateChanged() {
  if (!farmer) return;
  chooseFrames();
  if (running) return;
  if (destroyed || unreachable) {
    farmer->setState(kProductionUnitAskingHelp);
  } else {
    farmer->setState(kProductionUnitIdle);
    playDonkey("idle", true);
  }
}

void LevelArable::setScreenPosition(const Point& point) {
  for (production::RowSprite& f : fields) {
    f.sprite.positionX = point.x;
    f.sprite.positionY = point.y;
  }
  for (Patch& p : patches) {
    for (Sprite* s : {&p.growing, &p.ripe, &p.growingShadow, &p.ripeShadow}) {
      s->positionX = point.x;
      s->positionY = point.y;
    }
  }
  for (Sprite* s : {donkey, &donkeyShadow}) {
    // The donkey is null until setUp has made it, and a position may be set before that.
    if (!s) continue;
    s->positionX = point.x;
    s->positionY = point.y;
  }
  if (farmer) farmer->setHome(cell);
  LevelSelfWorkedConstruction::setScreenPosition(point);
}

void LevelArable::drawPatch(Patch& patch, bool shadow) {
  construction::drawSprite(shadow ? &patch.growingShadow : &patch.growing);
  construction::drawSprite(shadow ? &patch.ripeShadow : &patch.ripe);
}

// The order on the main layer gives depth: the first and third patches and the last field sprite
// lie behind the farmer, while the second patch, the other field sprites and the donkey are drawn
// over him.
void LevelArable::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelSelfWorkedConstruction::draw(layer);
  const int32_t worked = patchCount();
  // The wheat needs no test of the phase here, because its shadows follow an alpha that is 0
  // outside growth, ripening and mowing.
  if (layer == act::kLayerShadow && farmerShown()) {
    if (!destroyed) {
      for (int32_t i = 0; i < worked; ++i) drawPatch(patches[i], true);
    }
    farmer->draw(true);
    construction::drawSprite(&donkeyShadow);
    return;
  }
  if (layer != act::kLayerMain) return;
  if (wheatShown()) {
    drawPatch(patches[0], false);
    if (grade >= 3) drawPatch(patches[2], false);
  }
  production::drawRowSprite(*this, fields[2]);
  if (farmerShown()) farmer->draw(false);
  if (wheatShown() && grade >= 2) drawPatch(patches[1], false);
  production::drawRowSprite(*this, fields[0]);
  production::drawRowSprite(*this, fields[1]);
  construction::drawSprite(donkey);
}

}  // namespace orvu
