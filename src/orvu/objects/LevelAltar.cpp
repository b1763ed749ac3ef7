// orvu::LevelAltar: the cure and its effect, the repair stages, the buttons and
// the glow.
#include "orvu/objects/LevelAltar.h"

#include <algorithm>
#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/ObjectInterfaceParts.h"
#include "orvu/objects/ObjectSprites.h"
#include "orvu/objects/RepairStages.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

namespace {

// The atlas of the glow sprite. The constructor sets the sprite's frame once, and after that only
// its position and alpha change.
constexpr const char* kAtlas = "spring/altar.tai";
constexpr uint32_t kGlowFrame = 5;
constexpr int32_t kFreeCureArtefact = 17;
constexpr Point kFireOffsets[2] = {{-70, -59}, {-22, -47}};
constexpr int32_t kEffectRise = 50;  // pixels above the cured worker
constexpr int32_t kLayerAfterEffects = 32;
constexpr float kTwoPi = 6.2831855f;

// The progress passed the mark in this step.
bool passes(float before, float after, float mark) { return before < mark && after >= mark; }

}  // namespace

// The cure points and the cure button are made here, after setUp, so code that runs during setUp
// finds cureButton null and curePoints empty.
LevelAltar::LevelAltar(int32_t cellIndex)
    : LevelBuilding(cellIndex, {2, 2}, 1, false),
      glow(kavrion::video::TextureAtlas::load(kAtlas)) {
  typeName = "altar";
  const auto& altar = GameData::tuning().altar;
  glow.setFrame(kGlowFrame);
  for (auto& fire : fires) {
    fire.load(kFireEmitter);
    fire.setActive(true);
  }
  cureEffect.load(kCureEmitter);
  setUp("spring/altar", "spring/altar_shadow", "spring/altar", altar.ui, altar.points);
  // A copy is taken because updateActionPoints places the points for this altar's cell. It must be
  // filled before the call below, or there would be nothing to place.
  curePoints.assign(altar.curePoints.begin(), altar.curePoints.begin() + altar.curePoints.count());
  updateActionPoints();
  cureButton = makeObjectActionButton(kCureIcon, kCureIconDisabled, act::kActionDefault);
  // The free cost carries only the tuned speed and worker count. With no workers tuned it is not
  // made, and getActionCost falls back to the tuned cure.
  if (isArtefactEquipped(kFreeCureArtefact) && altar.cure.workers > 0) {
    ownCureCost = new act::ActionCost();
    ownCureCost->speed = altar.cure.speed;
    ownCureCost->workers = altar.cure.workers;
  }
}

LevelAltar::~LevelAltar() {
  // While the cure is on offer, actionButton and cureButton are the same object. The shared
  // pointer is cleared so that the base destructor is not left with a button deleted here.
  if (actionButton == cureButton) actionButton = nullptr;
  delete cureButton;
  delete ownCureCost;
}

bool LevelAltar::saveXML(pugi::xml_node& node) { return LevelBuilding::saveXML(node); }

const act::ActionCost* LevelAltar::getActionCost(uint32_t action) {
  const auto& altar = GameData::tuning().altar;
  if (action == act::kActionDefault) return ownCureCost ? ownCureCost : &altar.cure;
  if (action == act::kActionRepair) return &altar.repair;
  return nullptr;
}

int32_t LevelAltar::sickWorkers() const {
  const LevelServices* owner = levelServices();
  if (!owner) return 0;
  const auto& workers = owner->workerList();
  return int32_t(std::count_if(workers.begin(), workers.end(),
                               [](const LevelWorker* w) { return w->sick; }));
}

// A ruin offers its repair alone, even while workers are sick. An intact altar offers the cure
// only as long as somebody needs it.
uint32_t LevelAltar::getAvailableActions() {
  if (destroyed) return act::kActionRepair;
  return sickWorkers() > 0 ? uint32_t(act::kActionDefault) : 0u;
}

LevelWorker* LevelAltar::findCuredWorker() const {
  const LevelServices* owner = levelServices();
  if (!owner) return nullptr;
  for (LevelWorker* worker : owner->workerList()) {
    if (worker->sick && worker->state == kWorkerWorking && worker->target == this) return worker;
  }
  return nullptr;
}

// The base call moves progress, and the values before and after it are compared with two marks
// counted back from 1. At a speed of 0.1 the effect shows on passing 0.65 and the worker is healed
// on passing 0.9.
bool LevelAltar::progressAction(uint32_t action, float dt) {
  updateVisualState();
  const act::ActionCost* cost = getActionCost(action);
  const float s = cost ? cost->speed : 0.0f;
  const float before = progress;
  const bool done = LevelBuilding::progressAction(action, dt);
  // The base call may have ended the action, in which case progress no longer belongs to this cure
  // and the marks must not be tested.
  if (action != act::kActionDefault || !running || runningAction != action) return done;
  // A fast cure can put this mark at or below 0, where no step passes it: at a speed of 0.4 it is
  // 1 - 1.4 = -0.4, and no effect is shown.
  const bool showEffect = passes(before, progress, 1.0f - kEffectLead * s);
  const bool heal = passes(before, progress, 1.0f - s);
  if (!showEffect && !heal) return done;
  LevelWorker* worker = findCuredWorker();
  if (!worker) return done;
  if (showEffect) {
    const Point at = worker->screenPosition();
    cureEffect.x = float(at.x);
    cureEffect.y = float(at.y - kEffectRise);
    cureEffect.setActive(true);
  }
  if (heal) worker->setSick(false);
  return done;
}

void LevelAltar::startAction(uint32_t action) {
  // Grade 0 stands for the ruin until finishAction sets 1. It also stops the pulse of the glow and
  // the fires in update.
  if (action == act::kActionRepair) grade = 0;
  LevelBuilding::startAction(action);
}

void LevelAltar::finishAction() {
  // Kept before the base call, because the repair is tested again after it.
  const uint32_t action = runningAction;
  // A cure shorter than one step skips the heal mark: the worker is healed now.
  if (action == act::kActionDefault) {
    // This comes before the base ends the action, since findCuredWorker matches only a worker who
    // is still working at this altar.
    if (LevelWorker* worker = findCuredWorker()) worker->setSick(false);
  }
  LevelBuilding::finishAction();
  if (action == act::kActionRepair) grade = 1;
  // Cleared before updateVisualState, which then takes the repair button away.
  destroyed = false;
  updateVisualState();
}

std::vector<act::ActionPoint>& LevelAltar::getActionPoints(uint32_t action) {
  return action == act::kActionDefault ? curePoints : actionPoints;
}

// Places both sets of points, but returns the base's result for its own set only.
uint32_t LevelAltar::updateActionPoints() {
  placeActionPoints(curePoints);
  return LevelBuilding::updateActionPoints();
}

void LevelAltar::clearActionPoints() {
  curePoints.clear();
  LevelBuilding::clearActionPoints();
}

// The fires keep fixed offsets from the altar: at (400, 300) they burn at (330, 241) and (378,
// 253).
void LevelAltar::setScreenPosition(const Point& point) {
  glow.positionX = point.x;
  glow.positionY = point.y;
  for (uint32_t i = 0; i < 2; ++i) {
    fires[i].x = float(point.x + kFireOffsets[i].x);
    fires[i].y = float(point.y + kFireOffsets[i].y);
  }
  LevelBuilding::setScreenPosition(point);
  // The button is null until the constructor has made it.
  if (cureButton) cureButton->setPosition(getActionButtonPosition());
}

// The repair stage follows progress while a repair runs. Otherwise it is fixed at 0 for a ruin, or
// at the grade. altarStage turns that value into two sets of frames and the factor that blends
// them.
void LevelAltar::chooseFrames() {
  const float a = running && runningAction == act::kActionRepair ? progress
                  : destroyed                                    ? 0.0f
                                                                 : float(grade);
  const RepairStage stage = altarStage(a);
  groundFrame = stage.frames[0], shadowFrame = stage.frames[1], mainFrame = stage.frames[2];
  previousGroundFrame = stage.next[0], previousShadowFrame = stage.next[1];
  previousMainFrame = stage.next[2];
  crossFade = stage.factor;
}

// Replaces the button on show, or hides it when given null. The cure button is kept for reuse;
// another button is deleted when it is replaced, so no pointer to it may be held elsewhere.
void LevelAltar::showButton(act::LevelObjectActionButton* button) {
  if (actionButton == button) return;
  if (actionButton != cureButton) delete actionButton;
  actionButton = button;
  if (actionButton) actionButton->setPosition(getActionButtonPosition());
}

void LevelAltar::updateVisualState() {
  LevelBuilding::updateVisualState();
  if (decoration) return;
  if (destroyed) {
    // Tested first so that repeated calls keep the repair button already shown instead of building
    // a new one.
    if (!actionButton || actionButton == cureButton) {
      showButton(makeObjectActionButton(kRepairIcon, kRepairIconDisabled, act::kActionRepair));
    }
  } else if (actionButton && actionButton != cureButton) {
    showButton(nullptr);
  }
}

// Offers or withdraws the cure button as workers fall sick or recover; the repair button is left
// to updateVisualState. Whichever is shown is then enabled or disabled by whether its cost can be
// ordered now.
void LevelAltar::update(float dt) {
  const bool anySick = sickWorkers() > 0;
  if (actionButton && actionButton == cureButton && !anySick) showButton(nullptr);
  if (!actionButton && anySick && !destroyed && !decoration) showButton(cureButton);
  if (actionButton) {
    actionButton->setEnabled(canOrderNow(levelServices(), getActionCost(actionButton->action)));
  }
  if (grade == 1) {
    glowPhase += 2.0f * dt;
    while (glowPhase >= kTwoPi) glowPhase -= kTwoPi;
    // The sine swings the alpha between half and full, 127 to 255. At 2 radians a second one pulse
    // takes about 3.14 seconds.
    glow.alpha = uint8_t(std::clamp((0.25f * std::sin(glowPhase) + 0.75f) * 255.0f, 0.0f, 255.0f));
    for (auto& fire : fires) fire.update(dt);
  }
  glow.update(dt);
  cureEffect.update(dt);
  LevelBuilding::update(dt);
}

void LevelAltar::draw(int32_t layer) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Drawn before the removal test, so a cure effect still shows when the altar is marked for
  // removal.
  if (layer == kLayerAfterEffects && renderer) renderer->drawParticles(cureEffect);
  if (markedForRemoval) return;
  LevelBuilding::draw(layer);
  if (layer != act::kLayerMain || destroyed || !renderer) return;
  renderer->drawSprite(glow);
  for (const auto& fire : fires) renderer->drawParticles(fire);
}

}  // namespace orvu
