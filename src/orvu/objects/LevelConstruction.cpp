// orvu::LevelConstruction and LevelHut: the type row's sprites and frames, grade and tooltips.
#include "orvu/objects/LevelConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/LifeProgressShower.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;
using namespace construction;

namespace {

// Carries a building from its XML record through building, upgrading, repair, damage and tearing
// down, and turns its state into frames, sounds, icons and tooltips. setGrade picks the gameplay
// row that costs and full life come from; startAction sets the grade aimed at, progressAction
// moves towards it and finishAction applies it. updateVisualState works out the frame and its
// blend partner from grade, progress, ruin and substate, and drawSprites draws what it stored, so
// it has to follow changes to these. The hut adds workers to the level and sends them away as its
// actions finish.
constexpr int32_t kWorkersKind = 6;
constexpr uint32_t kGradeRowsLimit = 16;  // grades looked for among a type's gameplay rows
constexpr uint32_t kRepairIcon = 40;
constexpr uint32_t kRepairIconDisabled = 41;
constexpr int32_t kCheaperRepairArtefact = 3;  // head: repairs and upgrades at 90 %
constexpr int32_t kStatueArtefact = 7;         // neck: the statue 40 % cheaper still
constexpr int32_t kRefundArtefact = 14;        // right hand: tearing down refunds
constexpr int32_t kFasterWorkArtefact = 21;    // feet: building work 5 % faster
constexpr float kFasterWorkFactor = 1.05f;
constexpr float kProgressEpsilon = 1.1920929e-7f;
constexpr float kBlendShown = 0.01f;  // a blend partner this weak is not drawn
constexpr uint32_t kConstructionActions =
    act::kActionBuild | act::kActionRepair | act::kActionUpgrade | act::kActionDestroy;

// Matches exactly one action; a mask of several gives false, unlike the test in
// isBusyConstructing.
bool isConstructionAction(uint32_t action) {
  return action == act::kActionBuild || action == act::kActionRepair ||
         action == act::kActionUpgrade || action == act::kActionDestroy;
}

bool localised(const std::string& key, kavrion::String* text) {
  // A null text turns this into a mere test for the key. When the key is missing, the caller's
  // text is left alone.
  if (!kavrion::localization::hasString(key.c_str())) return false;
  if (text) *text = kavrion::localization::getString(key.c_str());
  return true;
}

}  // namespace

ConstructionAttributes ConstructionAttributes::read(const pugi::xml_node& node,
                                                    uint32_t defaultGrade) {
  ConstructionAttributes a;
  // The name points into the XML document, so it must be used or copied while the document lives.
  a.type = node.attribute("type").as_string("");
  const pugi::xml_attribute given = node.attribute("grade");
  // Only a grade that is written is clamped: for a type with grade rows a written 0 becomes 1,
  // while a missing one takes the default as it is.
  a.grade = given ? LevelConstruction::clampGrade(a.type, given.as_uint(defaultGrade)) : defaultGrade;
  a.destroyed = readFlag(node, "destroyed");
  a.substate = int32_t(node.attribute("substate").as_uint(0));
  return a;
}

bool LevelConstruction::isKnownType(const char* type, const char* caller) {
  const char* name = type ? type : "";
  // The length is tested before the lookup, so an overlong name is logged by its length and not
  // printed.
  if (std::strlen(name) >= kTypeNameLimit) {
    kavrion::log("%s: building type name of %u characters; nothing made", caller,
                 uint32_t(std::strlen(name)));
    return false;
  }
  if (!GameData::findBuildingType(name)) {
    kavrion::log("%s: no building type '%s'; nothing made", caller, name);
    return false;
  }
  return true;
}

uint32_t LevelConstruction::clampGrade(const char* type, uint32_t value) {
  uint32_t highest = 0;
  // The scan goes through the whole range without stopping at a gap: rows 1, 2 and 4 give 4 as the
  // highest.
  for (uint32_t g = 1; g <= kGradeRowsLimit; ++g) {
    if (GameData::findBuildingGrade(type, g)) highest = g;
  }
  // A type without grade rows has nothing to clamp to, so the value passes unchanged.
  if (highest == 0) return value;
  // With rows up to 3, a 9 becomes 3 and a 0 becomes 1, and both are logged.
  const uint32_t clamped = std::clamp<uint32_t>(value, 1, highest);
  if (clamped != value) {
    kavrion::log("%s: grade %u of '%s' outside 1..%u; %u taken",
                 "orvu::LevelConstruction::clampGrade", value, type, highest, clamped);
  }
  return clamped;
}

LevelConstruction::LevelConstruction(const char* type, uint32_t gradeValue, bool isDestroyed,
                                     int32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}),
      typeName(type ? type : ""),
      destroyed(isDestroyed),
      substate(sub) {
  // An unknown type leaves this null and the object without sprites of its type; the methods that
  // read it test for that. Virtual calls made in this constructor run this class's versions, not
  // those of a derived class such as LevelHut.
  buildingType = GameData::findBuildingType(typeName.c_str());
  if (buildingType) {
    const ObjectTypeDescriptor& d = buildingType->descriptor;
    makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
  } else {
    kavrion::log("%s: no building type '%s'", "orvu::LevelConstruction::LevelConstruction",
                 typeName.c_str());
  }
  blockedIcon = makeCentredSprite(kInterfaceAtlas, kBlockedFrame);
  lifeBar = new LifeProgressShower(false);
  for (uint32_t i = 0; i < kDustCount; ++i) {
    // The puffs start at evenly spread points of 0..1, so they do not move in step.
    dust[i].sprite = makeDustSprite(float(i) / float(kDustCount));
    placeDust(i);
  }
  updateVisualState();
  onStateChanged();
  setCellPosition(cell);
  // setGrade returns at once for an equal value. One more than the wanted grade differs from it
  // even when the sum wraps to 0.
  grade = targetGrade = gradeValue + 1;  // so that the grade is always applied
  setGrade(gradeValue);
  if (buildingType) {
    const ObjectTypeDescriptor& d = buildingType->descriptor;
    footprint = {std::max(1, d.width), std::max(1, d.height)};
    if (const auto* points = GameData::findBuildingActionPoints(typeName.c_str())) {
      addActionPoints(points->data(), uint32_t(points->size()));
    }
    if (buildingType->maxStateValue() > 1) {
      // The flags ask for the grade through this function, so they follow later changes. The cast
      // holds because the owner passed in is this construction.
      gradeFlags = makeObjectGradeFlags(*this, [](const GameLevelObject& owner) {
        return static_cast<const LevelConstruction&>(owner).grade;
      });
    }
    buttonOffset = d.centralPoint;
    showerOffset = d.progressPoint;
  }
  // Placed again now that the footprint and the offsets are those of the type; the first time the
  // footprint was still one cell.
  setCellPosition(cell);
}

LevelConstruction::~LevelConstruction() {
  releaseLoopSound(loopSound);
  delete gradeFlags;
  delete lifeBar;
  delete blockedIcon;
  for (Dust& puff : dust) delete puff.sprite;
}

LevelConstruction* LevelConstruction::createFromXml(const pugi::xml_node& node,
                                                    LevelConstruction* object) {
  // An object handed in was already built by its caller, so the node is not read for it and only
  // its visuals are refreshed.
  if (!object) {
    const ConstructionAttributes a = ConstructionAttributes::read(node);
    if (!isKnownType(a.type, "orvu::LevelConstruction::createFromXml")) return nullptr;
    object = new LevelConstruction(a.type, a.grade, a.destroyed, a.substate, {0, 0});
  }
  object->updateVisualState();
  object->onStateChanged();
  return object;
}

bool LevelConstruction::saveXML(pugi::xml_node& node) {
  node.set_name("construction");
  node.append_attribute("type") = typeName.c_str();
  char text[16];
  std::snprintf(text, sizeof text, "%u", grade);
  node.append_attribute("grade") = text;
  // Defaults are left out; reading a node without these attributes gives an intact building and
  // substate 0.
  if (destroyed) node.append_attribute("destroyed") = "true";
  if (substate != 0) {
    // A negative substate is written as its unsigned value, -1 as 4294967295, and the cast in
    // ConstructionAttributes::read turns it back.
    std::snprintf(text, sizeof text, "%u", uint32_t(substate));
    node.append_attribute("substate") = text;
  }
  return GameLevelObject::saveXML(node);
}

void LevelConstruction::setGrade(uint32_t value) {
  // An unchanged grade keeps the current life and the adjusted costs.
  if (value == grade) return;
  grade = targetGrade = value;
  // Grade 0, set when building starts, keeps the row found before, so getActionCost still has one
  // to read. Life drops to 0 all the same.
  if (value != 0) {
    gradeRecord = GameData::findBuildingGrade(typeName.c_str(), value);
    // The artefacts are looked at here, so equipping one later shows in the costs only when a
    // grade is next applied.
    adjustCosts(value);
  }
  updateVisualState();
  onStateChanged();
  life = value >= 1 && gradeRecord ? float(gradeRecord->lives) : 0.0f;
}

void LevelConstruction::adjustCosts(uint32_t value) {
  const BuildingGameplay* record = gradeRecord;
  // In double, so that both artefacts come to exactly one half.
  double factor = 1.0;
  if (record && isArtefactEquipped(kCheaperRepairArtefact)) factor = 0.9;
  // Both artefacts make 0.9 - 0.4 = 0.5, so a cost of 100 becomes 50; the second alone gives 0.6.
  if (record && isArtefactEquipped(kStatueArtefact) && typeName == "orvu") factor -= 0.4;
  if (factor < 1.0) {
    adjustedRepair = record->repair;
    adjustedRepair.cost.multiply(float(factor));
    adjustedUpgrade = record->upgrade;
    adjustedUpgrade.cost.multiply(float(factor));
  } else {
    // An empty record tells getActionCost to use the row's own cost.
    adjustedRepair = act::ActionCost();
    adjustedUpgrade = act::ActionCost();
  }
  if (record && isArtefactEquipped(kRefundArtefact)) {
    // Tearing down gives back what the building cost, grade by grade.
    adjustedDestroy = record->destroy;
    adjustedDestroy.drop = record->destroy.cost;
    if (const BuildingGameplay* first = GameData::findBuildingGrade(typeName.c_str(), 1)) {
      adjustedDestroy.drop.addList(first->build.cost);
    }
    // The upgrade cost in row g pays for the step from g to g + 1, so the row of the present grade
    // is left out. At grade 3 the drop is the tearing-down cost, the first row's building cost and
    // the upgrade costs of rows 1 and 2, without any discount.
    for (uint32_t g = 1; g < value; ++g) {
      if (const BuildingGameplay* row = GameData::findBuildingGrade(typeName.c_str(), g)) {
        adjustedDestroy.drop.addList(row->upgrade.cost);
      }
    }
  } else {
    adjustedDestroy = act::ActionCost();
  }
}

const act::ActionCost* LevelConstruction::getActionCost(uint32_t action) {
  // The pointer returned leads into the grade row or into one of the adjusted members, which the
  // next setGrade may rewrite; copy the record to keep it longer. Null means that the action has
  // no cost record here.
  if (!gradeRecord) return nullptr;
  const act::ActionCost* cost = nullptr;
  switch (action) {
    case act::kActionDefault: cost = &gradeRecord->defaultCost; break;
    case act::kActionBuild: cost = &gradeRecord->build; break;
    case act::kActionRepair:
      cost = adjustedRepair.isEmpty() ? &gradeRecord->repair : &adjustedRepair;
      break;
    case act::kActionUpgrade:
      cost = adjustedUpgrade.isEmpty() ? &gradeRecord->upgrade : &adjustedUpgrade;
      break;
    case act::kActionDestroy:
      cost = adjustedDestroy.isEmpty() ? &gradeRecord->destroy : &adjustedDestroy;
      break;
    case act::kActionStopFire: cost = &gradeRecord->stopFire; break;
    default: return nullptr;
  }
  return cost->isEmpty() ? nullptr : cost;
}

uint32_t LevelConstruction::getAvailableActions() {
  const LevelServices* owner = levelServices();
  const int32_t most = owner ? owner->maximumGradeOf(typeName.c_str()) : 0;
  // Without a level, or with a maximum grade of 0, neither tearing down nor upgrading is offered;
  // a ruin can still be given repair.
  uint32_t actions = most > 0 ? uint32_t(act::kActionDestroy) : 0u;
  if (destroyed) {
    actions |= act::kActionRepair;
  } else if (owner && int64_t(grade) < most) {
    actions |= act::kActionUpgrade;
  }
  // An action without a cost record is not offered: what the level shows of the
  // construction can all be ordered.
  for (uint32_t bit : {act::kActionRepair, act::kActionUpgrade, act::kActionDestroy}) {
    if ((actions & bit) && !getActionCost(bit)) actions &= ~bit;
  }
  return actions;
}

bool LevelConstruction::isBusyConstructing() const {
  // True when the running mask holds construction actions and nothing else.
  return running && (runningAction & kConstructionActions) != 0 &&
         (runningAction & ~kConstructionActions) == 0;
}

float LevelConstruction::getDisplayedGrade() const {
  const bool moving = running && (runningAction == act::kActionBuild ||
                                  runningAction == act::kActionUpgrade ||
                                  runningAction == act::kActionDestroy);
  // Repair shows the plain grade, as updateVisualState passes its progress to findRepairFrame
  // separately.
  if (!moving || progress < kProgressEpsilon) return float(grade);
  if (progress >= 1.0f) return float(targetGrade);
  // An upgrade from 2 to 3 shows 2.25 at a quarter of the work; tearing down grade 2 shows 1 at
  // the half. The subtraction is made in floats because the target can be the lower grade, where
  // unsigned values would wrap.
  return float(grade) + (float(targetGrade) - float(grade)) * progress;
}

void LevelConstruction::startAction(uint32_t action) {
  if (action == act::kActionBuild) {
    // setGrade also writes targetGrade, so the target of 1 has to follow it.
    setGrade(0);
    targetGrade = 1;
  } else if (action == act::kActionUpgrade) {
    // The grade itself changes only in finishAction, so an upgrade that is stopped leaves it as it
    // was.
    targetGrade = grade + 1;
  } else if (action == act::kActionDestroy) {
    targetGrade = 0;
  }
  GameLevelObject::startAction(action);
  if (isConstructionAction(action)) renewLoopSound(loopSound);
}

bool LevelConstruction::progressAction(uint32_t action, float dt) {
  // Tearing down is left out and runs at normal speed. For the others a step of 1 second counts as
  // 1.05.
  if ((action == act::kActionBuild || action == act::kActionRepair ||
       action == act::kActionUpgrade) &&
      isArtefactEquipped(kFasterWorkArtefact)) {
    dt *= kFasterWorkFactor;
  }
  const bool done = GameLevelObject::progressAction(action, dt);
  if (isConstructionAction(action)) {
    // The base call has just moved the progress, which the frame shown depends on.
    updateVisualState();
    onStateChanged();
  }
  return done;
}

void LevelConstruction::finishAction() {
  releaseLoopSound(loopSound);
  const uint32_t action = runningAction;
  // The grade applied below rewrites the adjusted records; the drops are this one's.
  act::ActionCost finished;
  // runningCost may point at an adjusted record of this object, so it is turned to a local copy
  // before setGrade runs. The copy lasts until this method returns, which covers the base class's
  // finishAction below.
  if (runningCost) {
    finished = *runningCost;
    runningCost = &finished;
  }
  if (action == act::kActionBuild || action == act::kActionRepair ||
      action == act::kActionUpgrade) {
    kavrion::sound::play(kFinishSound, kFinishVolume, 0.0f, 0.0f);
  }
  if (action == act::kActionBuild || action == act::kActionUpgrade) setGrade(targetGrade);
  // The grade is not set to 0 here; LevelHut::finishAction reads it afterwards to know how many
  // workers to send away.
  if (action == act::kActionDestroy) {
    markedForRemoval = true;
    auto* place = new LevelConstructionPlace(cell);
    setSuccessor(place);
    // The reference from creation is given up only after the place has been handed over as
    // successor.
    place->release();
  }
  // Only the mark of the ruin is cleared here; tick can then let the life grow again.
  if (action == act::kActionRepair && destroyed) {
    destroyed = false;
    updateVisualState();
    onStateChanged();
  }
  GameLevelObject::finishAction();
  updateVisualState();
  onStateChanged();
}

void LevelConstruction::stopAction() {
  releaseLoopSound(loopSound);
  GameLevelObject::stopAction();
  updateVisualState();
  onStateChanged();
}

bool LevelConstruction::damage(float amount) {
  if (!destroyed) {
    // A hurt that is no number or not positive leaves the life as it is.
    if (amount > 0.0f) life = std::max(0.0f, life - amount);
    if (life <= 0.0f) {
      // Work in hand is stopped while the building still counts as intact; the frame for the ruin
      // is chosen after the flag is set.
      if (running) stopAction();
      if (LevelServices* owner = levelServices()) owner->closeMenuOn(*this);
      progress = 0.0f;
      destroyed = true;
      updateVisualState();
      onStateChanged();
      kavrion::sound::play(kDestroySound, 1.0f, 0.0f, 0.0f);
    }
    flashTimer = 1.0f;
  }
  // Any call, even one on a ruin, starts the wait for regeneration afresh.
  regenerationDelay = gradeRecord ? gradeRecord->startRepairTimeout : 0.0f;
  return destroyed;
}

void LevelConstruction::tick(float dt) {
  // A ruin does not heal by itself. The delay has to run out first, then life grows by repairSpeed
  // per second up to the row's lives: at speed 5 a step of 0.1 seconds adds 0.5.
  if (!destroyed && gradeRecord && life < float(gradeRecord->lives)) {
    regenerationDelay -= dt;
    if (regenerationDelay <= 0.0f) {
      life = std::min(float(gradeRecord->lives), life + dt * float(gradeRecord->repairSpeed));
    }
  }
  tint = advanceFlash(flashTimer, dt);
  GameLevelObject::tick(dt);
}

void LevelConstruction::update(float dt) {
  if (isBusyConstructing()) {
    if (progress > kDustFrom && progress < kDustTo) updateDust(dt);
    keepLoopSoundPlaying(loopSound, progress);
  }
  LevelServices* owner = levelServices();
  if (actionButton && owner) {
    const act::ActionCost* cost = getActionCost(actionButton->action);
    // Asked on each update, because whether the order can be given may change while the button is
    // up.
    actionButton->setEnabled(canOrderNow(owner, cost));
  }
  placeLifeBar(dt);
  if (gradeFlags) {
    gradeFlags->place(getProgressShowerPosition());
    gradeFlags->update(dt);
  }
  colour = getTintColor();
  GameLevelObject::update(dt);
  if (unreachable && !decoration) updateBlockedIcon(blockedIcon, alpha, getActionButtonPosition(), dt);
}

void LevelConstruction::placeLifeBar(float dt) {
  const float lives = gradeRecord ? float(gradeRecord->lives) : 0.0f;
  // draw uses the same limits, so a bar that is drawn has been placed; a full or empty life needs
  // none.
  if (!lifeBar || !(life > 0.0f && life < lives)) return;
  const kavrion::video::Sprite* sprite = mainSprite ? mainSprite : groundSprite;
  Point at;
  if (sprite) at = {sprite->positionX, sprite->positionY};
  const Point point = buildingType ? buildingType->descriptor.livesPoint : Point{};
  // A lives point of (0, 0) counts as not given, and the bar goes to the top middle of the
  // sprite's frame instead.
  if (point.x != 0 || point.y != 0) {
    at = {at.x + point.x, at.y + point.y};
  } else if (sprite) {
    at = frameTopCentre(*sprite);
  }
  lifeBar->update(dt, life / lives, at);
}

void LevelConstruction::updateDust(float dt) {
  // The qualified name is needed: inside the class the plain one would find this method and not
  // the shared function.
  construction::updateDust(dust, progress, dt, [this](uint32_t i) { placeDust(i); });
}

void LevelConstruction::placeDust(uint32_t index) {
  if (index >= kDustCount) return;
  // A side below one cell counts as one.
  const int32_t dx = int32_t(kavrion::random::nextInt(uint32_t(std::max(1, footprint.x))));
  const int32_t dy = int32_t(kavrion::random::nextInt(uint32_t(std::max(1, footprint.y))));
  dust[index].offset = {dx, dy};
  if (!dust[index].sprite) return;
  // A puff whose cell is off the grid stays on the object's own point (an object
  // off the grid, where the step could overflow, too).
  const bool near = LevelGrid::isInside(cell.x, cell.y);
  const Point target = near ? Point{cell.x - dx, cell.y - dy} : cell;
  const Point at = LevelGrid::isInside(target.x, target.y) ? cellPoint(target) : cellPoint(cell);
  dust[index].sprite->positionX = at.x;
  dust[index].sprite->positionY = at.y;
}

void LevelConstruction::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  // Puffs keep screen positions of their own, so moving the building has to place them again, on
  // newly drawn cells.
  for (uint32_t i = 0; i < kDustCount; ++i) placeDust(i);
}

void LevelConstruction::updateVisualState() {
  if (!buildingType) return;
  const float value = getDisplayedGrade();
  int32_t shown = -1;
  float blend = 0.0f;
  // A running repair chooses its frame by the progress of the work, the other cases by the
  // displayed grade and the ruin flag.
  const int32_t lower =
      running && runningAction == act::kActionRepair
          ? buildingType->findRepairFrame(value, substate, progress, &shown, &blend)
          : buildingType->findStateFrame(value, destroyed, substate, &shown, &blend);
  const BuildingFrame* frame = buildingType->frameAt(lower);
  if (!frame) return;
  showObjectFrame(*this, frame->frame);
  const BuildingFrame* partner = buildingType->frameAt(shown);
  // A partner equal to the frame itself is dropped, so the draw code sees a null partner and no
  // blend.
  blendPartner = partner && partner != frame ? partner : nullptr;
  blendFactor = blendPartner ? blend : 0.0f;
  stateRow = lower;
  partnerRow = blendPartner ? shown : lower;
  if (!decoration && frame->frame.boundPolygon && mainSprite) {
    // The polygon is copied afresh from the table before it is moved; shifting the old one again
    // would add up the offsets.
    delete boundPolygon;
    boundPolygon = new kavrion::Polygon(*frame->frame.boundPolygon);
    boundPolygon->translate({mainSprite->positionX + frame->frame.boundShift.x,
                             mainSprite->positionY + frame->frame.boundShift.y});
  }
  if (!levelServices() || decoration) return;
  // The button appears only if repair is the sole action. A ruin that can also be torn down gets
  // none.
  if (destroyed && !actionButton && getAvailableActions() == act::kActionRepair) {
    actionButton = makeObjectActionButton(kRepairIcon, kRepairIconDisabled, act::kActionRepair);
    if (actionButton) actionButton->setPosition(getActionButtonPosition());
  } else if (!destroyed && actionButton && actionButton->action == act::kActionRepair) {
    delete actionButton;
    actionButton = nullptr;
  }
}

void LevelConstruction::onAttachToLevel() {
  // The repair button needs the level's rules.
  updateVisualState();
  onStateChanged();
}

bool LevelConstruction::isFootprintCell(const Point& at) const {
  if (at.x < 0 || at.y < 0 || at.x >= footprint.x || at.y >= footprint.y) return false;
  if (!buildingType || !buildingType->hasColliderMask()) return true;
  // The mask is stored row by row: in a footprint 3 wide the cell (1, 2) is bit 7.
  return buildingType->colliderBit(uint32_t(footprint.x * at.y + at.x));
}

void LevelConstruction::drawBlended(kavrion::video::Sprite* sprite, uint32_t frameA,
                                    uint32_t frameB) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!sprite || !renderer) return;
  const uint32_t frameBefore = sprite->getFrame();
  const uint8_t alphaBefore = sprite->alpha;
  sprite->setFrame(frameA);
  // At a blend factor of 0.25 the first frame is drawn with 0.75 of the alpha and the second over
  // it with 0.25.
  sprite->alpha = scaledAlpha(alphaBefore, 1.0f - blendFactor);
  renderer->drawSprite(*sprite);
  sprite->setFrame(frameB);
  sprite->alpha = scaledAlpha(alphaBefore, blendFactor);
  renderer->drawSprite(*sprite);
  // The sprite must leave as it came: drawSprites takes its present frame as the first side of the
  // next blend.
  sprite->setFrame(frameBefore);
  sprite->alpha = alphaBefore;
}

void LevelConstruction::drawTableSprite(kavrion::video::Sprite* sprite, int32_t current,
                                        int32_t other, bool highlight) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!sprite || !renderer) return;
  // An animated sprite chooses its own frames, so it is neither set nor blended.
  if (!sprite->animation) {
    if (current != other && blendFactor >= kBlendShown) {
      drawBlended(sprite, uint32_t(current), uint32_t(other));
      return;
    }
    sprite->setFrame(uint32_t(current));
  }
  renderer->drawSprite(*sprite);
  if (highlight && hoverFade > 0.01f) drawHoverHighlight(sprite);
}

void LevelConstruction::drawSprites(int32_t layer) {
  kavrion::video::Sprite* sprite = nullptr;
  uint32_t partnerFrame = 0;
  if (blendPartner) {
    const ObjectFrame& f = blendPartner->frame;
    // The comma keeps both assignments under the one condition; as separate statements the frame
    // would be set for every layer.
    if (layer == act::kLayerGround) sprite = groundSprite, partnerFrame = f.groundFrame;
    if (layer == act::kLayerShadow) sprite = shadowSprite, partnerFrame = f.shadowFrame;
    if (layer == act::kLayerMain) sprite = mainSprite, partnerFrame = f.spriteFrame;
  }
  if (!blendPartner || blendFactor < kBlendShown) {
    GameLevelObject::draw(layer);
    return;
  }
  // During a blend, a layer without a sprite draws nothing.
  if (!sprite) return;
  // The same frame on both sides is drawn once, whole, rather than faded.
  if (sprite->getFrame() == partnerFrame) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawSprite(*sprite);
    }
    return;
  }
  drawBlended(sprite, sprite->getFrame(), partnerFrame);
}

void LevelConstruction::draw(int32_t layer) {
  // A building torn down has passed its cell to its successor and must not be drawn with it.
  if (markedForRemoval) return;
  if (layer != act::kLayerInterface) {
    drawSprites(layer);
    return;
  }
  GameLevelObject::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (isBusyConstructing() && progress > kDustFrom && progress < kDustTo) {
    for (const Dust& puff : dust) {
      if (puff.sprite) renderer->drawSprite(*puff.sprite);
    }
  }
  if (decoration) return;
  if (!running) {
    // Flags and life bar are shown only while no action runs, the flags not on a ruin either.
    if (gradeFlags && !destroyed && progress < kFlagsBelowProgress) gradeFlags->draw();
    const float lives = gradeRecord ? float(gradeRecord->lives) : 0.0f;
    if (lifeBar && life > 0.0f && life < lives) lifeBar->draw();
  }
  if (unreachable && !inFog && blockedIcon) renderer->drawSprite(*blockedIcon);
}

bool LevelConstruction::getTooltip(kavrion::String* text, TooltipResource* /*resource*/,
                                   uint32_t action) {
  if (text) *text = kavrion::String();
  // A button on the building decides the action, whatever the caller asked for.
  if (actionButton) action = actionButton->action;
  const std::string type = std::string("tooltip_") + typeName.c_str();
  if (action == 0) return localised(type, text);
  const char* name = act::actionName(action);
  if (!name) name = "";
  // The text for this type and action comes first, then the general one for the action; the second
  // lookup runs only if the first fails.
  return localised(type + "_" + name, text) || localised(std::string("tooltip_") + name, text);
}

bool LevelConstruction::getHoverTooltip(char* text, Point* anchor, TooltipResource* resource) {
  // The text is emptied before the anchor is tested, so a false result leaves no old tooltip
  // behind.
  if (text) text[0] = 0;
  if (!getHoverTooltipAnchor(anchor)) return false;
  kavrion::String found;
  const bool shown = getTooltip(&found, resource, 0);
  copyTooltipText(text, found.c_str());
  return shown;
}

LevelHut::LevelHut(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at) {}

LevelHut* LevelHut::createFromXml(const pugi::xml_node& node) {
  // A hut without a grade would have no grade row to live by.
  return createPlain<LevelHut>(node, 1);
}

const act::ActionCost* LevelHut::getActionCost(uint32_t action) {
  if (action == act::kActionDestroy) {
    const LevelServices* owner = levelServices();
    // The last hut has no cost for tearing down, and neither has one with an action running or
    // without a level. getAvailableActions drops an action that has no cost.
    if (running || !owner || owner->countConstructions("hut", 1, false, false) <= 1) {
      return nullptr;
    }
  }
  return LevelConstruction::getActionCost(action);
}

void LevelHut::finishAction() {
  // Read before the base call, which ends the action.
  const uint32_t action = runningAction;
  LevelConstruction::finishAction();
  if (action == act::kActionBuild || action == act::kActionRepair) {
    // A hut has one worker more than its grade. Building ends at grade 1 and brings two, an
    // upgrade to 2 brings the third, and tearing down that hut sends away three.
    for (uint32_t i = 0; i <= grade; ++i) addWorker();
  } else if (action == act::kActionUpgrade) {
    addWorker();
  } else if (action == act::kActionDestroy) {
    for (uint32_t i = 0; i <= grade; ++i) dismissWorker();
  }
}

void LevelHut::addWorker() {
  LevelServices* owner = levelServices();
  if (!owner) return;
  // Used when no action point is walkable: the hut's own cell, or cell 0 if the hut is off the
  // grid. Otherwise the first walkable point wins.
  int32_t at = LevelGrid::isInside(cell.x, cell.y) ? LevelGrid::cellIndex(cell) : 0;
  for (const act::ActionPoint& point : getActionPoints(act::kActionAll)) {
    if (!LevelGrid::isInside(point.cell.x, point.cell.y)) continue;
    const int32_t index = LevelGrid::cellIndex(point.cell);
    if (owner->isWalkableCell(index)) {
      at = index;
      break;
    }
  }
  owner->addWorker(new LevelWorker(at));
}

void LevelHut::dismissWorker() {
  const LevelServices* owner = levelServices();
  if (!owner) return;
  const std::vector<LevelWorker*>& workers = owner->workerList();
  // Workers with a state up to seated are sent first, and only if there is none does the second
  // pass take another that is not parked. The leaving mark makes repeated calls choose different
  // workers; if nobody fits, nothing happens.
  for (LevelWorker* worker : workers) {
    if (!worker->leaving && worker->state <= kWorkerSeated) {
      worker->leaving = true;
      return;
    }
  }
  for (LevelWorker* worker : workers) {
    if (!worker->leaving && !worker->isParked()) {
      worker->leaving = true;
      return;
    }
  }
}

bool LevelHut::getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) {
  LevelConstruction::getTooltip(text, resource, action);
  // The worker count goes with the plain tooltip only, and is the grade plus one as in
  // finishAction. The result is true even where no text was found, so the count can still be
  // shown.
  if (action == 0 && resource) *resource = {kWorkersKind, int32_t(grade) + 1};
  return true;
}

}  // namespace orvu
