// orvu::LevelProductionUnit: the production units' sprites and their shared
// idle, plea, thanks and level-over animations.
#include "orvu/objects/LevelProductionUnit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/core/ReportedNames.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"
#include "orvu/objects/ProductionParts.h"

namespace orvu {

using kavrion::Point;
using kavrion::Vector2;
using kavrion::video::Sprite;

// Gives working figures a body and shadow sprite, animations for the states they share, and a path
// to walk. updateAnimation() advances the sprites and passes end and tag events to virtual hooks,
// whose choice comes back through playAnimation(). An animation that cannot play is reported as
// ended at the next updateAnimation(), so a job waiting for its end goes on. walkToSpot() lays the
// path and walkAlong() follows it, and fewer than two points mean the figure stands. Body and
// shadow are moved together by placeSprites().
const SharedAnimationNames kGardenerAnimationNames = {
    "head_up", "head_down", "look_loop", "idle_down", "look", "ask_help", "thanks", "thanks",
    "final"};

namespace {

constexpr int32_t kPivotX = 24;  // the figures' feet in their frames
constexpr int32_t kPivotY = 60;
constexpr float kHeadDownThreshold = 0.5f;
constexpr float kHeadUpThreshold = 0.6f;
constexpr float kPleaChance = 0.66f;
constexpr float kLookChance = 0.33f;
constexpr float kThanksAtEndChance = 0.3f;

// Each unit type and animation once a run.
kavrion::ReportedNames g_unplayable;

Sprite* unitSprite(std::initializer_list<const char*> names, bool shadow) {
  Sprite* sprite = makeUnitSprite(std::vector<std::string>(names.begin(), names.end()), shadow);
  sprite->pivotX = kPivotX;
  sprite->pivotY = kPivotY;
  return sprite;
}

// Zero counts as forward, so a leg of no length gets the direction (1, 0).
int32_t signStep(float v) { return v >= 0.0f ? 1 : -1; }

const char* currentName(const Sprite* sprite) {
  return sprite && sprite->animation ? sprite->animation->name.c_str() : "";
}

// The grid cell under a position in cells; fallback off the grid (or far off it).
int32_t gridCellAt(float x, float y, int32_t fallback) {
  constexpr float kFar = 1e6f;  // beyond any grid, and well inside int32
  // Written as a negated test so that NaN also takes the fallback; converting such values to int32
  // would be undefined.
  if (!(std::fabs(x) < kFar && std::fabs(y) < kFar)) return fallback;
  // Rounds down, not towards zero: -0.2 becomes column -1, off the grid, and not column 0.
  const int32_t column = int32_t(std::floor(x)), row = int32_t(std::floor(y));
  return LevelGrid::isInside(column, row) ? LevelGrid::cellIndex(column, row) : fallback;
}

}  // namespace

LevelProductionUnit::LevelProductionUnit(const char* type, int32_t startCell,
                                         std::initializer_list<const char*> atlases,
                                         std::initializer_list<const char*> shadowAtlases)
    : LevelUnit(startCell), type_(type) {
  sprite = unitSprite(atlases, false);
  shadowSprite = unitSprite(shadowAtlases, true);
  placeSprites();
}

LevelProductionUnit::~LevelProductionUnit() {
  delete sprite;
  delete shadowSprite;
  sprite = shadowSprite = nullptr;
}

void LevelProductionUnit::clearReports() { g_unplayable.clear(); }

const char* LevelProductionUnit::chooseSharedAnimation(const char* finished) {
  const SharedAnimationNames& names = *sharedNames;
  // Any other state lowers the head, so idling starts again from the head-down pose.
  if (state != kProductionUnitIdle) headUp = false;
  // Thanks lasts until its own animation ends. Entering the state passes null, which leaves it in
  // place.
  if (state == kProductionUnitThanks && finished && std::strcmp(finished, names.thanks) == 0) {
    state = kProductionUnitIdle;
  }
  switch (state) {
    case kProductionUnitIdle: {
      const float threshold = headUp ? kHeadUpThreshold : kHeadDownThreshold;
      // With the head down there is an even chance of raising it; with it up, a chance of 0.4 of
      // lowering it. Otherwise the pose is held.
      if (kavrion::random::nextFloat() >= threshold) {
        headUp = !headUp;
        return headUp ? names.headUp : names.headDown;
      }
      return headUp ? names.lookLoop : names.idle;
    }
    case kProductionUnitAskingHelp: {
      // One roll decides both questions. At 0.9 the unit pleads if the level allows it and looks
      // round if not, at 0.5 it looks round, at 0.2 it idles. The cooldown is kept by the level,
      // so a plea here also holds back other units that ask it.
      const float r = kavrion::random::nextFloat();
      if (r > kPleaChance && level && level->canAskForHelp()) {
        level->setAskHelpCooldown(kPleaCooldown);
        kavrion::sound::play(kPleaSound, kPleaVolume, 0.0f, 0.0f);
        return names.askHelp;
      }
      return r > kLookChance ? names.look : names.idle;
    }
    case kProductionUnitThanks:
      kavrion::sound::play(kThanksSound, 1.0f, 0.0f, 0.0f);
      return names.thanks;
    case kProductionUnitLevelOver:
      return kavrion::random::nextFloat() < kThanksAtEndChance ? names.levelOverRare
                                                               : names.levelOver;
    default: return nullptr;
  }
}

void LevelProductionUnit::playAnimation(const char* name, float speed, bool loop) {
  // A name already playing is left to run, which lets callers ask again on each tick without
  // restarting it.
  if (!name || isPlaying(name)) return;
  if (!production::canPlayAnimation(*sprite, name, speed)) {
    const std::string key = std::string(type_) + "/" + name;
    // A unit without atlases shows nothing and has nothing to report.
    if (!sprite->getAtlases().empty() && g_unplayable.firstReport(key.c_str())) {
      kavrion::log("%s: the %s has no playable animation '%s'; it ends at once",
                   "orvu::LevelProductionUnit::playAnimation", type_, name);
    }
    sprite->stopAnimation();
    shadowSprite->stopAnimation();
    // The end is put off to the next updateAnimation(). Calling the hook from here could choose
    // another unplayable animation and recurse without end.
    unplayable_ = name;
    endPending_ = true;
    return;
  }
  // A playable choice cancels an end still waiting from an earlier one.
  endPending_ = false;
  sprite->playAnimation(name, speed, loop);
  // The shadow follows where its atlases have the animation; it never reports.
  if (production::canPlayAnimation(*shadowSprite, name, speed))
    shadowSprite->playAnimation(name, speed, loop);
}

void LevelProductionUnit::updateAnimation(float dt) {
  shadowSprite->update(dt);
  if (endPending_) {
    endPending_ = false;
    // The flag and the stored name are cleared before the hook runs, because the hook may set both
    // again; clearing them afterwards would lose that new end.
    const std::string name = unplayable_.c_str();
    unplayable_.clear();
    onAnimationFinished(name.c_str());
    return;
  }
  const int32_t count = sprite->update(dt);
  // Copied: a hook may start another animation, which rewrites the events.
  kavrion::video::SpriteEvent events[kavrion::limits::kMaxSpriteEvents];
  for (int32_t i = 0; i < count; ++i) events[i] = sprite->events[i];
  for (int32_t i = 0; i < count; ++i) {
    const char* name = events[i].animation ? events[i].animation->name.c_str() : "";
    if (events[i].kind == kavrion::video::kSpriteEventFinished) {
      onAnimationFinished(name);
    } else {
      onAnimationTag(name);
    }
  }
}

// A waiting end counts as complete, and isPlaying() matches its name, so work with a missing
// animation is credited in full.
float LevelProductionUnit::animationFraction() const {
  if (endPending_) return 1.0f;
  if (!sprite->animation || !(sprite->duration > 0.0f)) return 0.0f;
  const float f = sprite->time / sprite->duration;
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

bool LevelProductionUnit::isPlaying(const char* name) const {
  if (endPending_) return std::strcmp(unplayable_.c_str(), name) == 0;
  return std::strcmp(currentName(sprite), name) == 0;
}

bool LevelProductionUnit::isLevelOver() const {
  if (!level) return false;
  const LevelState s = level->levelState();
  // Relies on the level states from completed to done being consecutive.
  return s >= kLevelCompleted && s <= kLevelDone;
}

void LevelProductionUnit::placeSprites() {
  const kavrion::Point p = screenPosition();
  for (Sprite* s : {sprite, shadowSprite}) {
    s->positionX = p.x;
    s->positionY = p.y;
  }
}

void LevelProductionUnit::placeAtSpot(const Point& home, const Vector2& spot) {
  x = float(home.x) + spot.x;
  y = float(home.y) + spot.y;
  takeCellOfPosition();
  placeSprites();
}

// A shared state moves the figure straight to its stand and drops its path; other states keep
// both. The state is set before the hook, which picks the animation by it, and the null name says
// that nothing has finished.
void LevelProductionUnit::enterState(int32_t value, const Point& home, const Vector2& stand) {
  if (value >= kProductionUnitIdle && value <= kProductionUnitLevelOver) {
    placeAtSpot(home, stand);
    path.clear();
  }
  state = value;
  onAnimationFinished(nullptr);
}

// The path is stored backwards: the goal at index 0, then the via point if given, and the current
// position last. Starting from the current position lets a new walk replace an unfinished one
// without a jump. A spot off the grid takes the unit's present cell.
void LevelProductionUnit::walkToSpot(const Point& home, const Vector2& spot, int32_t arriveX,
                                     int32_t arriveY, const Vector2* via) {
  const auto waypoint = [&](const Vector2& at) {
    Waypoint w;
    w.x = float(home.x) + at.x;
    w.y = float(home.y) + at.y;
    w.cell = gridCellAt(w.x, w.y, cell);
    return w;
  };
  path.clear();
  Waypoint goal = waypoint(spot);
  goal.stepX = arriveX;
  goal.stepY = arriveY;
  path.waypoints.push_back(goal);
  if (via) path.push(waypoint(*via));
  path.push(currentWaypoint());
}

void LevelProductionUnit::takeCellOfPosition() { cell = gridCellAt(x, y, cell); }

// The waypoints move with the figure; otherwise it would walk back to the old place. Equal cells
// change nothing.
void LevelProductionUnit::shiftHome(const Point& from, const Point& to) {
  const float dx = float(to.x - from.x), dy = float(to.y - from.y);
  x += dx;
  y += dy;
  for (Waypoint& w : path.waypoints) {
    w.x += dx;
    w.y += dy;
  }
  takeCellOfPosition();
  placeSprites();
}

void LevelProductionUnit::playWalkAnimation(float speed, bool loop) {
  if (path.size() < 2) return;
  const char* word = facingWord(facingX, facingY);
  if (!word) return;  // another facing keeps the current animation
  char name[16] = "walk_";
  // The limit leaves room for the terminator: 16 - 5 - 1 = 10 characters for the word.
  std::strncat(name, word, sizeof name - std::strlen(name) - 1);
  playAnimation(name, speed, loop);
}

void LevelProductionUnit::draw(bool shadow) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  renderer->drawSprite(shadow ? *shadowSprite : *sprite);
}

bool LevelProductionUnit::walkAlong(float d) {
  if (path.size() < 2) return false;
  const Waypoint& at = path.waypoints[path.size() - 1];
  const Waypoint& next = path.waypoints[path.size() - 2];
  const float dx = next.x - at.x, dy = next.y - at.y;
  // The longer axis gives the direction and a tie goes to x: (-0.95, -0.7) becomes (-1, 0). This
  // is done before advance(), which may change the path. The value stays after arrival, when the
  // gardener chooses his work by it.
  if (std::fabs(dy) <= std::fabs(dx)) {
    legX = signStep(dx), legY = 0;
  } else {
    legX = 0, legY = signStep(dy);
  }
  const int32_t oldX = facingX, oldY = facingY;
  advance(d);
  placeSprites();
  // True asks the caller for a new walk animation, so arriving gives false even if the facing
  // changed.
  return path.size() >= 2 && (facingX != oldX || facingY != oldY);
}

// Two parts share the work evenly; three take 0.3, 0.4 and 0.3, so half-way through the second
// gives 0.3 + 0.4 * 0.5 = 0.5. While none of the names plays, as on the walk between parts, the
// last value is kept; a single part falls to 0 instead.
float LevelProductionUnit::workFractionOf(int32_t parts, const char* first, const char* second,
                                          const char* third) {
  const float f = animationFraction();
  if (parts <= 1) {
    workFraction = isPlaying(first) ? f : 0.0f;
  } else if (parts == 2) {
    if (isPlaying(first)) {
      workFraction = 0.5f * f;
    } else if (isPlaying(second)) {
      workFraction = 0.5f + 0.5f * f;
    }
  } else if (isPlaying(first)) {
    workFraction = 0.3f * f;
  } else if (isPlaying(second)) {
    workFraction = 0.3f + 0.4f * f;
  } else if (isPlaying(third)) {
    workFraction = 0.7f + 0.3f * f;
  }
  return workFraction;
}

}  // namespace orvu
