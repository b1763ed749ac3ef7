// orvu::LevelBuilding and its construction base: life, damage, dust, sounds, frames, the
// problem's place and "building" elements.
#include "orvu/objects/LevelBuilding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/LifeProgressShower.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;
using namespace construction;

namespace {

constexpr uint32_t kGroveBuild = 0x4000;  // the grove's own build action
constexpr int32_t kLifeBarRise = 10;      // pixels over the frame without an offset
constexpr int32_t kLayerAfterEffects = 32;

// Build, repair, upgrade, destroy and the grove's build.
bool isBuildingWork(uint32_t action) {
  return action == act::kActionBuild || action == act::kActionRepair ||
         action == act::kActionUpgrade || action == act::kActionDestroy || action == kGroveBuild;
}

// Gives every class the same plain function signature, so that the table below can hold them. Each
// object starts at cell index 0.
template <typename T>
LevelBuilding* make() {
  return new T(0);
}

struct BuildingClass {
  const char* type;
  LevelBuilding* (*create)();
};

// create() compares the names exactly and takes the first match. A class without a row here cannot
// be made from a level file.
const BuildingClass kBuildingClasses[] = {
    {"altar", make<LevelAltar>},
    {"barrier", make<LevelBarrier>},
    {"grove", make<LevelGrove>},
    {"quest_dam", make<LevelQuestDam>},
    {"quest_wizard_statue", make<LevelQuestWizardStatue>},
    {"ram", make<LevelRam>},
    {"road", make<LevelRoad>},
    {"statue", make<LevelStatue>},
    {"statue2", make<LevelStatue2>},
    {"stockade", make<LevelStockade>},
    {"rock", make<LevelRock>},
    {"tree_of_love", make<LevelTreeOfLove>},
    {"waterpump", make<LevelWaterPump>},
};

}  // namespace

LevelConstructionNew::LevelConstructionNew(const char* type, uint32_t gradeValue, bool isDestroyed,
                                           const Point& at, const Point& size)
    : GameLevelObject(at, size),
      typeName(type ? type : ""),
      grade(gradeValue),
      maximumStateValue(gradeValue),
      destroyed(isDestroyed) {
  buildingType = GameData::findBuildingType(typeName.c_str());
  // The constructor starts this value at the grade; a type row replaces it, with a negative
  // maximum raised to 0 before it becomes unsigned.
  if (buildingType) maximumStateValue = uint32_t(std::max(0, buildingType->maxStateValue()));
}

LevelConstructionNew::~LevelConstructionNew() { releaseLoopSound(loopSound); }

// The cell is relative to the footprint's corner, not to the grid. Mask bits run row by row: in a
// footprint 3 wide, cell (1, 1) is bit 3 * 1 + 1 = 4. A type without a mask fills its whole
// rectangle.
bool LevelConstructionNew::isFootprintCell(const Point& at) const {
  if (at.x < 0 || at.y < 0 || at.x >= footprint.x || at.y >= footprint.y) return false;
  if (!buildingType || !buildingType->hasColliderMask()) return true;
  return buildingType->colliderBit(uint32_t(footprint.x * at.y + at.x));
}

LevelBuilding::LevelBuilding(int32_t cellIndex, const Point& size, uint32_t gradeValue,
                             bool isDestroyed)
    : LevelConstructionNew("", gradeValue, isDestroyed,
                           cellIndex >= 0 && cellIndex < LevelGrid::kCellCount
                               ? LevelGrid::cellCoords(cellIndex)
                               : Point{0, 0},
                           size) {
  lifeBar = new LifeProgressShower(false);
  blockedIcon = makeCentredSprite(kInterfaceAtlas, kBlockedFrame);
  for (uint32_t i = 0; i < kDustCount; ++i) {
    // The puffs start at 0, 1/6, 2/6 and so on up to 5/6, so they do not all play out at the same
    // moment.
    dust[i].sprite = makeDustSprite(float(i) / float(kDustCount));
    placeDust(i);
  }
  updateDust(0.0f);
}

LevelBuilding::~LevelBuilding() {
  delete gradeFlags;
  delete lifeBar;
  delete blockedIcon;
  for (Dust& puff : dust) delete puff.sprite;
}

// The caller gets a new object with its grade and destroyed flag set, or null if no class has that
// type name.
LevelBuilding* LevelBuilding::create(const pugi::xml_node& node) {
  const char* type = node.attribute("type").as_string("");
  for (const BuildingClass& c : kBuildingClasses) {
    if (std::strcmp(c.type, type) != 0) continue;
    LevelBuilding* building = c.create();
    building->typeName = type;
    const uint32_t given = node.attribute("grade").as_uint(1);
    // A missing grade reads as 1. A grade of 7 is logged and taken as 4, so the level still loads.
    const uint32_t clamped = std::min(given, kMaximumGrade);
    if (clamped != given) {
      kavrion::log("%s: grade %u of '%s' above %u; %u taken", "orvu::LevelBuilding::create",
                   given, type, kMaximumGrade, clamped);
    }
    // The grade also fills the life. The destroyed flag comes after it, and both calls refresh the
    // frames and report the changed state.
    building->setGrade(clamped);
    building->setDestroyed(readFlag(node, "destroyed"));
    return building;
  }
  return nullptr;
}

void LevelBuilding::setUp(const char* main, const char* shadow, const char* ground,
                          const ObjectUiTuning& ui, const act::ActionPoint* points,
                          uint32_t count) {
  // The sprites must be there first: updateVisualState() sets their frames and skips missing ones,
  // and the last call places the object on its cell with the offsets already known.
  makeObjectSprites(*this, main, shadow, ground);
  showerOffset = ui.progressShift;
  lifeBarOffset = ui.livesShift;
  buttonOffset = ui.centralPoint;
  addActionPoints(points, count);
  updateVisualState();
  setCellPosition(cell);
}

bool LevelBuilding::saveXML(pugi::xml_node& node) {
  node.set_name("building");
  node.append_attribute("type") = typeName.c_str();
  if (grade >= 1 && !destroyed) {
    // Enough for the ten digits of the largest 32-bit number and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", grade);
    node.append_attribute("grade") = text;
  }
  if (destroyed) node.append_attribute("destroyed") = "true";
  return GameLevelObject::saveXML(node);
}

// No costs and no actions by default; a class that offers work has to override both methods.
const act::ActionCost* LevelBuilding::getActionCost(uint32_t /*action*/) { return nullptr; }

uint32_t LevelBuilding::getAvailableActions() { return 0; }

// Work other than that of isBuildingWork() does not count, so during such work there is no dust
// and no construction sound.
bool LevelBuilding::isBusyConstructing() const { return running && isBuildingWork(runningAction); }

void LevelBuilding::startAction(uint32_t action) {
  GameLevelObject::startAction(action);
  if (isBuildingWork(action)) renewLoopSound(loopSound);
}

void LevelBuilding::stopAction() {
  // Released for every action, also one that never started the sound.
  releaseLoopSound(loopSound);
  GameLevelObject::stopAction();
  updateVisualState();
}

void LevelBuilding::finishAction() {
  releaseLoopSound(loopSound);
  // Kept before the base ends the action. Destroying plays no finish sound, but the other kinds of
  // building work do.
  const uint32_t action = runningAction;
  if (action == act::kActionBuild || action == act::kActionRepair ||
      action == act::kActionUpgrade || action == kGroveBuild) {
    kavrion::sound::play(kFinishSound, kFinishVolume, 0.0f, 0.0f);
  }
  if (action == act::kActionDestroy) {
    // The finished destruction swaps the building for an empty construction place on the same
    // cell. release() gives up this method's own hold on the place after setSuccessor() has
    // received it.
    markedForRemoval = true;
    auto* place = new LevelConstructionPlace(cell);
    setSuccessor(place);
    place->release();
  }
  GameLevelObject::finishAction();
  updateVisualState();
}

void LevelBuilding::update(float dt) {
  if (isBusyConstructing()) {
    // The same progress window as in draw(), so the puffs move only while they are shown.
    if (progress > kDustFrom && progress < kDustTo) updateDust(dt);
    keepLoopSoundPlaying(loopSound, progress);
  }
  // The bar matters only for a damaged building that still has life; at full life or at 0 it is
  // not updated. With 4 of 10 lives it receives 0.4.
  if (life > 0.0f && life < float(lives) && lifeBar) {
    const kavrion::video::Sprite* sprite = mainSprite ? mainSprite : groundSprite;
    Point at;
    if (sprite) at = {sprite->positionX, sprite->positionY};
    // An offset of (0, 0) stands for none: the bar then goes 10 pixels above the top centre of the
    // frame, so a top at y = 200 gives 190.
    if (lifeBarOffset.x != 0 || lifeBarOffset.y != 0) {
      at = {at.x + lifeBarOffset.x, at.y + lifeBarOffset.y};
    } else if (sprite) {
      const Point top = frameTopCentre(*sprite);
      at = {top.x, top.y - kLifeBarRise};
    }
    lifeBar->update(dt, life / float(lives), at);
  }
  // Taken before the base update, so that the base works with this frame's mix of flash and
  // problem tint.
  colour = getTintColor();
  GameLevelObject::update(dt);
  if (unreachable && !decoration) {
    updateBlockedIcon(blockedIcon, alpha, getActionButtonPosition(), dt);
  }
  if (gradeFlags) {
    gradeFlags->place(getProgressShowerPosition());
    gradeFlags->update(dt);
  }
}

void LevelBuilding::tick(float dt) {
  if (!destroyed && life < float(lives)) {
    // The delay is set anew by each damage() call, so regeneration waits until the hits stop.
    // After that, life grows by repairSpeed per second up to lives: 9.8 plus half a second at
    // speed 1 gives 10, not 10.3.
    regenerationDelay -= dt;
    if (regenerationDelay <= 0.0f) life = std::min(float(lives), life + dt * repairSpeed);
  }
  if (problem) problem->update(dt, levelServices());
  // The flash timer is run down here and the resulting tint kept for getTintColor().
  tint = advanceFlash(flashTimer, dt);
  GameLevelObject::tick(dt);
}

bool LevelBuilding::damage(float amount) {
  if (!destroyed) {
    // A hurt that is no number or not positive leaves the life as it is.
    if (amount > 0.0f) life = std::max(0.0f, life - amount);
    if (life <= 0.0f) {
      // The action is stopped and the menu closed while the building still counts as intact; only
      // then does setDestroyed() switch the frames and report the change.
      if (running) stopAction();
      if (LevelServices* owner = levelServices()) owner->closeMenuOn(*this);
      progress = 0.0f;
      setDestroyed(true);
      kavrion::sound::play(kDestroySound, 1.0f, 0.0f, 0.0f);
    }
    flashTimer = 1.0f;
  }
  // Restarted by hits on a destroyed building too, although those cause no flash. The result is
  // the state after the call, so it is also true if the building was destroyed before.
  regenerationDelay = startRepairTimeout;
  return destroyed;
}

uint32_t LevelBuilding::getTintColor() const {
  if (!problem) return tint;
  return kavrion::video::Color::modulate(kavrion::video::Color(problem->tint),
                                         kavrion::video::Color(tint))
      .value;
}

void LevelBuilding::setGrade(uint32_t value) {
  grade = value;
  // Any grade above 0 restores full life, so a damaged building comes out of a grade change whole.
  life = grade != 0 ? float(lives) : 0.0f;
  updateVisualState();
  onStateChanged();
}

void LevelBuilding::setDestroyed(bool flag) {
  destroyed = flag;
  updateVisualState();
  onStateChanged();
}

void LevelBuilding::chooseFrames() {
  const int32_t frame = destroyed ? 1 : 0;
  mainFrame = shadowFrame = groundFrame = frame;
}

void LevelBuilding::updateVisualState() {
  chooseFrames();
  if (mainSprite) mainSprite->setFrame(uint32_t(mainFrame));
  if (shadowSprite) shadowSprite->setFrame(uint32_t(shadowFrame));
  if (groundSprite) groundSprite->setFrame(uint32_t(groundFrame));
}

void LevelBuilding::setVisualFramesUnblended() {
  // With previous and current frames equal, drawCrossFaded() takes its plain path whatever
  // crossFade holds.
  previousGroundFrame = groundFrame;
  previousShadowFrame = shadowFrame;
  previousMainFrame = mainFrame;
}

void LevelBuilding::updateDust(float dt) {
  // The callback gives a puff that has played out a new random cell.
  construction::updateDust(dust, progress, dt, [this](uint32_t i) { placeDust(i); });
}

void LevelBuilding::placeDust(uint32_t index) {
  if (index >= kDustCount) return;
  // A side below one cell counts as one.
  const int32_t width = std::max(1, footprint.x), height = std::max(1, footprint.y);
  // A cell number from 0 up to width * height - 1, counted row by row.
  const int32_t n = int32_t(kavrion::random::nextInt(uint32_t(width) * uint32_t(height)));
  dust[index].cellNumber = n;
  if (!dust[index].sprite) return;
  // A dust cell off the grid keeps the object's own point.
  Point at = cellPoint(cell);
  // Summed in 64 bits, so a large shift cannot overflow before the range check; -1 marks an object
  // off the grid.
  const int64_t from =
      LevelGrid::isInside(cell.x, cell.y) ? int64_t(LevelGrid::cellIndex(cell)) + dustCellShift : -1;
  if (from >= 0 && from < LevelGrid::kCellCount) {
    const Point c = LevelGrid::cellCoords(int32_t(from));
    // The cells count down from the dust cell towards smaller x and y: with a width of 3, number 4
    // lies one column and one row back.
    const Point target = {c.x - n % width, c.y - n / width};
    if (LevelGrid::isInside(target.x, target.y)) at = cellPoint(target);
  }
  dust[index].sprite->positionX = at.x;
  dust[index].sprite->positionY = at.y;
}

void LevelBuilding::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  // Every move also draws new random cells for all the puffs.
  for (uint32_t i = 0; i < kDustCount; ++i) placeDust(i);
  placeProblem();
}

void LevelBuilding::placeProblem() {
  if (problem) problem->placeAt(getActionButtonPosition());
}

bool LevelBuilding::hasUndeliveredProduction() const {
  // Gains not yet handed out are enough for a yes; drops on the ground can only be found through a
  // level.
  if (!act::isResourceListEmpty(pendingGain)) return true;
  const LevelServices* owner = levelServices();
  return owner && owner->hasDropOf(*this);
}

void LevelBuilding::drawCrossFaded(int32_t layer) {
  kavrion::video::Sprite* sprite = nullptr;
  int32_t previous = 0, current = 0;
  if (layer == act::kLayerGround) {
    sprite = groundSprite, previous = previousGroundFrame, current = groundFrame;
  } else if (layer == act::kLayerShadow) {
    sprite = shadowSprite, previous = previousShadowFrame, current = shadowFrame;
  } else {
    sprite = mainSprite, previous = previousMainFrame, current = mainFrame;
  }
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Without two different frames to mix, a weight above 0 or a renderer, the base draws the sprite
  // normally. The negated comparison also sends a NaN weight down this path.
  if (!sprite || previous == current || !(crossFade > 0.0f) || !renderer) {
    GameLevelObject::draw(layer);
    return;
  }
  // One sprite is drawn twice with changed alpha and colour. Both are put back at the end, or the
  // next draw would scale an alpha that is already scaled.
  const uint8_t alphaBefore = sprite->alpha;
  const kavrion::video::Color colourBefore = sprite->colour;
  if (sprite != shadowSprite) sprite->colour = kavrion::video::Color(colour);
  sprite->setFrame(uint32_t(previous));
  // A weight of 0.25 draws the previous frame at three quarters of the alpha and then the current
  // one over it at a quarter.
  sprite->alpha = scaledAlpha(alphaBefore, 1.0f - crossFade);
  renderer->drawSprite(*sprite);
  sprite->setFrame(uint32_t(current));
  sprite->alpha = scaledAlpha(alphaBefore, crossFade);
  renderer->drawSprite(*sprite);
  sprite->colour = colourBefore;
  sprite->alpha = alphaBefore;
}

void LevelBuilding::draw(int32_t layer) {
  if (layer == act::kLayerGround || layer == act::kLayerShadow || layer == act::kLayerMain) {
    drawCrossFaded(layer);
    if (layer == act::kLayerMain && isBusyConstructing() && progress > kDustFrom &&
        progress < kDustTo) {
      // Drawn after the main sprite, so the dust lies over the building.
      for (const Dust& puff : dust) drawSprite(puff.sprite);
    }
    return;
  }
  if (layer == act::kLayerInterface) {
    GameLevelObject::draw(layer);
    if (decoration) return;
    if (unreachable && !inFog && showsBlockedIcon()) drawSprite(blockedIcon);
    // The flags are hidden while work runs and once the progress reaches kFlagsBelowProgress.
    if (gradeFlags && !destroyed && !running && progress < kFlagsBelowProgress) gradeFlags->draw();
    return;
  }
  if (layer == kLayerAfterEffects && !decoration) {
    // The same life range as in update(), so the bar is never drawn with a stale position or value
    // at full life.
    if (lifeBar && !running && life > 0.0f && life < float(lives)) lifeBar->draw();
    if (problem) problem->draw();
  }
}

}  // namespace orvu
