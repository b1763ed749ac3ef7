// The player's worker: idling, wandering, walking to jobs and working them, the
// fire bucket, sickness, leaving and celebrating; its animations and work sounds.
#include <cmath>
#include <cstring>
#include <string>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LevelStockade.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::video::Sprite;
using kavrion::video::SpriteEvent;

namespace {

constexpr int32_t kAtlasesPerLook = 7;
constexpr int32_t kWaterCellColumn = 13;
constexpr int32_t kWaterCellRow = 8;
constexpr float kAskHelpCooldown = 5.0f;
// Idle time that must still be left before a healthy worker bothers to sit down.
constexpr float kSitIdleTime = 4.5f;
// Jobs whose end is shared: update thanks or frees the other workers on the same object when one
// of these finishes.
constexpr uint32_t kBuildingBits = act::kActionBuild | act::kActionRepair | act::kActionUpgrade |
                                   act::kActionProduce1 | act::kActionProduce2 |
                                   act::kActionProduce3 | act::kActionProduce4 |
                                   act::kActionProduce5 | act::kActionProduce6 |
                                   act::kActionProduce7;
// Demolition gets the same construction animation as building, but it is not in kBuildingBits, so
// its end brings no thanks.
constexpr uint32_t kConstructBits = kBuildingBits | act::kActionDestroy;

// Shared by all workers: each constructor takes the value and flips it, so looks alternate.
// resetLooks restarts the sequence with the plain look.
bool g_nextGirl = false;

// Builds seven names such as "units/worker1_girl_shadow"; the body and its shadow must have the
// same look, so the constructor passes the same flag for both.
Sprite* lookSprite(bool girl, bool shadow) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= kAtlasesPerLook; ++i) {
    names.push_back("units/worker" + std::to_string(i) + (girl ? "_girl" : "") +
                    (shadow ? "_shadow" : ""));
  }
  return makeUnitSprite(names, shadow);
}

// Up wins over sideways and sideways over down: (1, -1) gives "up", (1, 1) gives "right" and (0,
// 0) gives "down".
const char* dirName(int32_t fx, int32_t fy) {
  if (fy < 0) return "up";
  if (fx > 0) return "right";
  if (fx < 0) return "left";
  return "down";
}

// Yields an empty string rather than null, so the string comparisons in the callers need no check
// of their own.
const char* currentName(const Sprite* sprite) {
  return sprite && sprite->animation ? sprite->animation->name.c_str() : "";
}

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isPlaying(const Sprite* sprite, const char* name) {
  return std::strcmp(currentName(sprite), name) == 0;
}

void play(const char* name, float volume) {
  kavrion::sound::play(name, volume, 0.0f, 0.0f);
}

}  // namespace

LevelWorker::LevelWorker(int32_t startCell) : LevelUnit(startCell) {
  girlLook = g_nextGirl;
  g_nextGirl = !g_nextGirl;
  sprite = lookSprite(girlLook, false);
  shadowSprite = lookSprite(girlLook, true);
  sprite->pivotX = shadowSprite->pivotX = 24;
  sprite->pivotY = shadowSprite->pivotY = 60;
  // Comes after the sprites are made, because setCell writes the screen position into both of
  // them.
  setCell(cell);
  idleTimer = GameData::tuning().stayMinimum;
  // The first animation is chosen as for an idle worker, and only then is the worker parked.
  // update does nothing in the parked state, so the worker waits there until some other call
  // changes the state.
  state = kWorkerIdle;
  chooseAnimation();
  state = kWorkerParked;
}

LevelWorker::~LevelWorker() {
  delete sprite;
  delete shadowSprite;
  sprite = shadowSprite = nullptr;
}

void LevelWorker::resetLooks() {
  g_nextGirl = false;
}

// A node without a position is read as cell 0; a position outside the grid is logged and gives
// null.
LevelWorker* LevelWorker::createFromXml(const pugi::xml_node& node) {
  const int32_t position = node.attribute("position").as_int(0);
  if (position < 0 || position >= LevelGrid::kCellCount) {
    kavrion::log("%s: position %d is off the grid", "orvu::LevelWorker::createFromXml", position);
    return nullptr;
  }
  return new LevelWorker(position);
}

// Puts the worker in the middle of the cell, so column 3, row 5 becomes x 3.5, y 5.5. An index off
// the grid leaves the worker where it was.
void LevelWorker::setCell(int32_t index) {
  if (index < 0 || index >= LevelGrid::kCellCount) return;
  cell = index;
  const kavrion::Point c = LevelGrid::cellCoords(index);
  x = float(c.x) + 0.5f;
  y = float(c.y) + 0.5f;
  const kavrion::Point p = screenPosition();
  for (Sprite* s : {sprite, shadowSprite}) {
    s->positionX = p.x;
    s->positionY = p.y;
  }
}

// Forgets the target, the action and the route but leaves state, facing and idle timer alone, so
// callers set those themselves.
void LevelWorker::clearJob() {
  setTarget(nullptr);
  action = 0;
  actionPointNumber = 0;
  actionAnimation.clear();
  path.clear();
}

void LevelWorker::resetToIdle() {
  const Tuning& t = GameData::tuning();
  // The stay is set before chooseAnimation runs, because the choice to sit down depends on how
  // much idle time is left.
  resetToIdle(kavrion::random::nextFloatInRange(t.stayMinimum, t.stayMaximum));
  clearJob();
  chooseAnimation();
}

void LevelWorker::restAfterJob() {
  resetToIdle(GameData::tuning().stayAfterRunWithTrolley);
  clearJob();
  chooseAnimation();
}

// Picks no animation, so that the caller can start a particular one. Clearing seated skips the
// stand-up clip that would otherwise have to play first.
void LevelWorker::standFacingDown() {
  const Tuning& t = GameData::tuning();
  state = kWorkerIdle;
  seated = false;
  idleTimer = kavrion::random::nextFloatInRange(t.stayMinimum, t.stayMaximum);
  clearJob();
  facingX = 0;
  facingY = 1;
}

void LevelWorker::endJobWithThanks() {
  standFacingDown();
  playOnce(kavrion::random::nextFloat() < 0.5f ? "thanks" : "final");
  // A step of zero time leaves the glow unchanged but handles a missing clip right away instead of
  // at the next frame.
  updateAnimation(0.0f);
}

// A clip already playing is not restarted. A clip missing from the body raises the flag that
// updateAnimation handles; one missing from the shadow alone is ignored.
void LevelWorker::playOnce(const char* name) {
  for (Sprite* s : {sprite, shadowSprite}) {
    if (!isPlaying(s, name) && !s->playAnimation(name, 1.0f, false) && s == sprite) {
      loggedMissing_ = true;  // counts as ended at the next update
    }
  }
}

// Returns false for a job without an object or without a route. The cast is unchecked, so
// job.object must point to a GameLevelObject.
bool LevelWorker::assignJob(const kavrion::game::strategy::ActionTarget& job) {
  auto* object = static_cast<GameLevelObject*>(job.object);
  if (!object) return false;
  // Planned first: a job the worker cannot walk to leaves it as it was.
  const kavrion::game::strategy::ActionPoint* reached = nullptr;
  if (!pathToActionPoint(object->getActionPoints(uint32_t(job.action)), job.point, &reached,
                         true)) {
    return false;
  }
  setTarget(object);
  action = job.action;
  actionPointNumber = job.point;
  actionAnimation = reached ? reached->animationName.c_str() : "";
  state = kWorkerWalkingToJob;
  // The route just planned shows that the fire can be reached and yields its animation name; now
  // the worker is sent to the water cell first. Phase 1 tells update that the bucket steps follow,
  // and the point number is kept for the way back to the fire.
  if (action == act::kActionStopFire &&
      pathToCell(LevelGrid::cellIndex(kWaterCellColumn, kWaterCellRow))) {
    waterPhase = 1;
  }
  chooseAnimation();
  return true;
}

// Repeating the current value does nothing, so the cry for help is not replayed. Falling ill drops
// the job at once, and when the clip ends chooseAnimation seats the idle sick worker. Recovery
// just clears the flag and lets the glow fade.
void LevelWorker::setSick(bool s) {
  if (s == sick) return;
  sick = s;
  if (!s) return;
  standFacingDown();
  playOnce("ask_help");
  play("sound/worker_ask_help.ogg", 0.5f);
  if (level) level->setAskHelpCooldown(kAskHelpCooldown);
  updateAnimation(0.0f);
}

// Picks a random reachable cell nearby and walks there. A sick worker looks around the first altar
// in the list that is neither decoration nor unreachable, with a smaller span; without one it
// searches around its own cell.
void LevelWorker::startWandering() {
  state = kWorkerWandering;
  GameLevelObject* altar = nullptr;
  if (sick && level) {
    for (GameLevelObject* object : level->objectList()) {
      if (dynamic_cast<LevelAltar*>(object) && !object->decoration && !object->unreachable) {
        altar = object;
        break;
      }
    }
  }
  const kavrion::Point around = altar ? altar->cell : LevelGrid::cellCoords(cell);
  const int32_t span = altar ? 6 : 10;
  bool found = false;
  // Rejected draws count as attempts too, so a crowded spot costs at most ten tries before the
  // worker goes back to resting.
  for (int32_t attempt = 0; attempt < 10 && !found; ++attempt) {
    // Half the span is taken off to centre the offsets: a draw of 0 becomes -3 near an altar and
    // -5 elsewhere.
    const int32_t dy = int32_t(kavrion::random::nextInt(uint32_t(span))) - span / 2;
    const int32_t dx = int32_t(kavrion::random::nextInt(uint32_t(span))) - span / 2;
    if (dx == 0 && dy == 0) continue;
    if (!LevelGrid::isInside(around.x + dx, around.y + dy)) continue;
    found = pathToCell(LevelGrid::cellIndex(around.x + dx, around.y + dy));
  }
  if (found) {
    chooseAnimation();
  } else {
    resetToIdle();
  }
}

void LevelWorker::update(float dt) {
  // The scaled time feeds the walking, the idle and leave timers and the job's progress alike, so
  // the cell's factor affects each of them.
  if (level) dt *= level->cellSpeedFactor(cell);
  const Tuning& t = GameData::tuning();
  // Moves the worker along its path and carries both sprites with it. The animation is chosen
  // again only on a turn, so a straight walk does not draw a new clip each frame.
  auto walk = [&](float speed) {
    const int32_t fx = facingX, fy = facingY;
    advance(dt * speed);
    const kavrion::Point p = screenPosition();
    for (Sprite* s : {sprite, shadowSprite}) {
      s->positionX = p.x;
      s->positionY = p.y;
    }
    if (fx != facingX || fy != facingY) chooseAnimation();
  };
  switch (state) {
    case kWorkerIdle:
    case kWorkerWandering:
    case kWorkerSeated:
      // A path of fewer than two points has no leg left to walk, so the worker is resting and the
      // timer runs down to the next stroll.
      if (path.size() < 2) {
        idleTimer -= dt;
        if (idleTimer < 0.0f) startWandering();
      } else if (!seated) {
        walk(sick ? t.sickSpeed : t.walkSpeed);
        if (path.size() < 2) resetToIdle();
      }
      // updateAnimation turns this timer into opacity. A leaving worker also skips the celebration
      // that the others start when the level is completed.
      if (leaving) {
        leaveTimer -= dt;
      } else if (level && level->levelState() >= kLevelCompleted &&
                 level->levelState() <= kLevelDone) {
        state = kWorkerLevelOver;
        facingX = 0;
        facingY = 1;
        chooseAnimation();
      }
      break;
    case kWorkerWalkingToJob: {
      if (!seated) walk(t.runSpeed);
      if (path.size() > 1) break;
      // Ordinary jobs begin on arrival; putting out a fire instead runs through the water phases
      // below, without entering the working state.
      if (action != act::kActionStopFire) {
        state = kWorkerWorking;
        chooseAnimation();
        if (target) postLevelEvent(LevelEvent(kEventWorkerStartWork, target->cell.x, target->cell.y));
        break;
      }
      // Phase 1 walks to the water, 2 fills the bucket, 3 carries it to the fire and 4 pours. The
      // clips act as the clock: when one finishes, chooseAnimation replaces it, and the next
      // update sees it is no longer playing and moves on. A clip that could not start is passed
      // over in the same way.
      if (waterPhase == 1 && !isPlaying(sprite, "take_water")) {
        waterPhase = 2;
        playOnce("take_water");
      } else if (waterPhase == 2 && !isPlaying(sprite, "take_water")) {
        waterPhase = 3;
        const kavrion::game::strategy::ActionPoint* reached = nullptr;
        if (target && pathToActionPoint(target->getActionPoints(act::kActionStopFire),
                                        actionPointNumber, &reached, true) && reached) {
          actionAnimation = reached->animationName.c_str();
        }
        chooseAnimation();
      } else if (waterPhase == 3 && !isPlaying(sprite, "put_on_fire")) {
        waterPhase = 4;
        playOnce("put_on_fire");
      } else if (waterPhase == 4 && !isPlaying(sprite, "put_on_fire")) {
        waterPhase = 0;
        if (target) target->finishAction();
        restAfterJob();
      }
      break;
    }
    case kWorkerWorking: {
      if (!target) {
        restAfterJob();
        break;
      }
      // progressAction returns true once the job is complete; until then the job's looping
      // animation is kept going.
      if (!target->progressAction(uint32_t(action), dt)) {
        playJobAnimation();
        break;
      }
      GameLevelObject* object = target;
      // The job's end clears the target, yet the object is still compared and released below, so a
      // reference is held across these calls.
      object->retain();
      object->finishAction();
      if (uint32_t(action) & kBuildingBits) {
        if (level) {
          // Helpers on the same object are freed too. Those already at work give thanks, while
          // those still on their way simply go back to resting.
          for (LevelWorker* other : level->workerList()) {
            if (other == this || other->target != object) continue;
            if (other->state == kWorkerWorking) other->endJobWithThanks();
            else if (other->state == kWorkerWalkingToJob) other->restAfterJob();
          }
        }
        endJobWithThanks();
      } else {
        restAfterJob();
      }
      clearJob();
      object->release();
      break;
    }
    default: break;
  }
}

// Loops the job's clip, trying the action point's own name first, then the rules by target and
// action. Jobs that match none, such as fishing, return early and keep the clip that
// chooseAnimation picked.
void LevelWorker::playJobAnimation() {
  const char* dir = dirName(facingX, facingY);
  std::string name;
  float speed = 1.0f;
  const uint32_t bit = uint32_t(action);
  if (!actionAnimation.isEmpty()) {
    name = actionAnimation.c_str();
  } else if (bit == act::kActionDefault && dynamic_cast<LevelTree*>(target)) {
    // Tested before the construction bits, which include repair; in the other order the praying
    // clip would never be reached.
    name = std::string("chopping_") + dir;
  } else if (bit == act::kActionRepair && dynamic_cast<LevelTreeOfLove*>(target)) {
    name = "pray";
    speed = 0.65f;
  } else if (bit & kConstructBits) {
    name = std::string("construct_down_") + dir;
  }
  if (name.empty()) return;
  for (Sprite* s : {sprite, shadowSprite}) {
    if (!isPlaying(s, name.c_str()) && !s->playAnimation(name.c_str(), speed, true) && s == sprite) {
      loggedMissing_ = true;
    }
  }
}

// Chooses the next clip for the present state, on a change of state, on a turn and whenever a clip
// ends. It can also change the state from idle to seated, so callers must not rely on the state
// they set just before.
void LevelWorker::chooseAnimation() {
  if (state != kWorkerIdle && state != kWorkerParked) headUp = false;
  const char* dir = dirName(facingX, facingY);
  const bool facingUp = facingY < 0;
  justSeated_ = false;
  if (sick && state == kWorkerIdle) {
    state = kWorkerSeated;
    seated = true;
    justSeated_ = true;
    if (facingUp) {
      facingY = 1;
      dir = "down";
    }
  } else if (!sick && state == kWorkerIdle && !facingUp) {
    const bool road = level && level->isRoadCell(cell);
    if (kavrion::random::nextFloat() >= 0.5f && idleTimer > kSitIdleTime && !road) {
      state = kWorkerSeated;
      seated = true;
      justSeated_ = true;
    }
  }
  std::string name;
  // The state has moved on while the worker still sits, so it must get up first. The proper clip
  // is chosen when this one ends.
  if (seated && state != kWorkerSeated) {
    name = std::string("idle_standup_") + (facingY < 0 ? "down" : dir);
  } else {
    // One draw decides whether the head changes position. With limits 0.8 and 0.5 a raised head
    // goes down from 0.8 upwards and a lowered one goes up from 0.5 upwards, so raised heads tend
    // to last longer.
    auto headToggle = [&](float upLimit, float downLimit) {
      const float u = kavrion::random::nextFloat();
      if ((headUp && u >= upLimit) || (!headUp && u >= downLimit)) {
        name = headUp ? "idle_head_down" : "idle_head_up";
        headUp = !headUp;
        return true;
      }
      return false;
    };
    switch (state) {
      case kWorkerIdle:
        if (facingUp) {
          name = "idle_up";
          headUp = false;
        } else if (facingX != 0) {
          name = std::string("idle_") + dir;
        } else if (!headToggle(0.8f, 0.5f)) {
          name = headUp ? "idle_look" : "idle_down";
        }
        break;
      case kWorkerWandering: name = std::string(sick ? "walk_pain_" : "walk_") + dir; break;
      case kWorkerSeated:
        // The first clip after sitting down is the movement itself; later choices find justSeated_
        // cleared and use the sitting pose.
        if (!facingUp) name = std::string(justSeated_ ? "idle_sitdown_" : "idle_sit_") + dir;
        break;
      case kWorkerWalkingToJob:
        name = std::string(waterPhase == 3 ? "run_with_bucket_" : "run_") + dir;
        break;
      case kWorkerWorking:
        // Targets not listed here leave the name empty, and playJobAnimation supplies the clip
        // where it has one.
        if (action == act::kActionDefault) {
          if (dynamic_cast<LevelStockade*>(target)) name = std::string("chopping_") + dir;
          else if (dynamic_cast<LevelLake*>(target)) name = std::string("fishing_") + dir;
          else if (dynamic_cast<LevelWaterPumpSmall*>(target))
            name = facingX < 0 ? "waterpump_left" : "waterpump_right";
          else if (dynamic_cast<LevelTotem*>(target)) name = "construct_up";
          else if (dynamic_cast<LevelAltar*>(target)) {
            name = "pray_fast";
            play("sound/praying_fast.ogg", 1.0f);
          }
        }
        break;
      case kWorkerParked:
        if (!headToggle(0.6f, 0.4f)) {
          if (headUp) {
            name = "idle_look";
          } else if (kavrion::random::nextFloat() <= 0.5f && level && level->canAskForHelp()) {
            name = "ask_help";
            play("sound/worker_ask_help.ogg", 0.5f);
            level->setAskHelpCooldown(kAskHelpCooldown);
          } else {
            name = "idle_down";
          }
        }
        break;
      case kWorkerLevelOver:
        // Since the end of a clip leads back here, the worker keeps cheering with a fresh draw
        // each time.
        name = kavrion::random::nextFloat() < 0.3f ? "thanks" : "final";
        break;
      default: break;
    }
  }
  if (!name.empty()) playOnce(name.c_str());
}

void LevelWorker::updateAnimation(float dt) {
  // The sick glow builds up at full rate and fades at half of it, so 1 unit of time brings it from
  // 0 to 1 and 2 units take it back.
  glow += sick ? dt : -dt * 0.5f;
  glow = glow < 0.0f ? 0.0f : (glow > 1.0f ? 1.0f : glow);
  // The worker stays opaque until less than 1 is left on the leave timer, then fades with it: 0.5
  // left gives an alpha of 127.
  const float a = leaveTimer < 0.0f ? 0.0f : (leaveTimer > 1.0f ? 1.0f : leaveTimer);
  sprite->alpha = shadowSprite->alpha = uint8_t(a * 255.0f);
  shadowSprite->update(dt);
  const int32_t events = sprite->update(dt);
  // Copied: handling an event may start another animation.
  SpriteEvent copy[kavrion::limits::kMaxSpriteEvents];
  for (int32_t i = 0; i < events; ++i) copy[i] = sprite->events[i];
  for (int32_t i = 0; i < events; ++i) onAnimationEvent(copy[i]);
  if (loggedMissing_) {
    // A missing animation ends at once, so that no state waits for it.
    static bool reported = false;
    // The flag is shared by all workers, so a missing clip is logged once and not at each update.
    if (!reported) {
      kavrion::log("%s: an animation of the worker is missing; it counts as ended",
                   "orvu::LevelWorker::updateAnimation");
      reported = true;
    }
    loggedMissing_ = false;
    // As a finished stand-up does: else a seated worker with a job never walks.
    if (seated && state != kWorkerSeated) seated = false;
    if (state == kWorkerWalkingToJob && waterPhase != 0) return;  // the bucket leg reads the sprite
    chooseAnimation();
  }
}

void LevelWorker::onAnimationEvent(const SpriteEvent& event) {
  const char* name = event.animation ? event.animation->name.c_str() : "";
  if (event.kind == kavrion::video::kSpriteEventFinished) {
    // Cleared before choosing, or chooseAnimation would find the worker still seated and pick the
    // stand-up clip again.
    if (startsWith(name, "idle_standup_")) seated = false;
    chooseAnimation();
    return;
  }
  // Events other than the end of a clip time the sounds to the movement, and the clip's name
  // selects the sound.
  if (startsWith(name, "chopping_")) {
    play("sound/worker_chopping_tree.ogg", 1.0f);
    if (auto* tree = dynamic_cast<LevelTree*>(target)) {
      // The flag is true for a worker chopping up or right and false for the other directions.
      tree->shake(std::strcmp(name, "chopping_up") == 0 || std::strcmp(name, "chopping_right") == 0);
    }
  } else if (startsWith(name, "construct_down_")) {
    auto* obstacle = dynamic_cast<LevelObstacle*>(target);
    // The same hammering clip serves many targets, so the obstacle's type name decides whether the
    // road sound is used.
    if (obstacle && std::strcmp(obstacle->typeName.c_str(), "roadhole") == 0) {
      play("sound/road_hammer.ogg", 1.0f);
    } else {
      play("sound/construct_repair.ogg", 0.5f);
    }
  } else if (std::strcmp(name, "construct_up") == 0) {
    play("sound/construct_repair.ogg", 0.5f);
  } else if (startsWith(name, "kirka_")) {
    play(dynamic_cast<LevelChest*>(target) ? "sound/worker_open_chest.ogg" : "sound/worker_kirka.ogg",
         1.0f);
  } else if (std::strcmp(name, "fishing_left") == 0 || std::strcmp(name, "fishing_right") == 0) {
    play(event.position == 36 ? "sound/worker_fishing_1.ogg" : "sound/worker_fishing_2.ogg", 1.0f);
  } else if (std::strcmp(name, "put_on_fire") == 0) {
    play("sound/pouring_water.ogg", 1.0f);
  }
}

// The shadow and the body are drawn by separate calls. A glowing worker's body is drawn twice, the
// second time as a faint tinted layer.
void LevelWorker::draw(bool shadow) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (shadow) {
    renderer->drawSprite(*shadowSprite);
    return;
  }
  renderer->drawSprite(*sprite);
  if (glow <= 0.0f) return;
  const int32_t blend = sprite->blendMode;
  const kavrion::video::Color tint = sprite->colour;
  const uint8_t alphaByte = sprite->alpha;
  sprite->blendMode = kavrion::video::kBlendModeVertexColour;
  sprite->colour = kavrion::video::Color(0xFF5C00F5u);
  // The tint reaches a quarter of the body's opacity at most: alpha 255 with full glow gives 63,
  // and a fading worker's tint fades along with it.
  const float a = float(alphaByte) * glow * 0.25f;
  sprite->alpha = uint8_t(a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a));
  renderer->drawSprite(*sprite);
  // The same sprite served for the tint, so its blend mode, colour and alpha are put back for the
  // next normal draw.
  sprite->blendMode = blend;
  sprite->colour = tint;
  sprite->alpha = alphaByte;
}


}  // namespace orvu
