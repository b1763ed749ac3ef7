#pragma once
// Plays a level the way a player does, through the pointer only: it hovers over
// drops to take them, clicks ghosts, clicks an object to order its one offered
// action or picks the action's button in the ring the click opens, and keeps
// every locked object alone (while locks hold, the object they leave free, with
// the action the tutorial's arrow names, comes first). It chooses what the unmet
// tasks ask for first (the kind a task collects, the buildings it counts, what
// its quest names), then anything affordable that yields; it tears down only a
// ruin that stands on the ground a wanted building needs.
// Drawing-free: the level, its input route and the menu, fed by a fake mouse.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/input/Input.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/hud/ContextMenuButton.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu::test {

class LevelSolver {
 public:
  static constexpr float kFrame = 0.04f;

  explicit LevelSolver(Level& level) : level_(level) {
    route_.menu = &menu_;
    route_.connect(&level_);
  }
  ~LevelSolver() { route_.connect(nullptr); }
  LevelSolver(const LevelSolver&) = delete;
  LevelSolver& operator=(const LevelSolver&) = delete;

  // Frames until the end windows (the new artefact's or the statistics) come up
  // (true) or the game time runs out.
  bool play(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (ended()) return true;
      frame();
      time_ = t;
    }
    return ended();
  }
  bool ended() const {
    return level_.state == kLevelNewArtefact || level_.state == kLevelStatistics;
  }

  // One frame of play with the pointer where the solver wants it.
  void frame() {
    Point cursor = kAway;
    bool click = false;
    if (menu_.object) {
      click = chooseInMenu(&cursor);
    } else if (overDrop(&cursor)) {
    } else if (overGhost(&cursor)) {
      click = true;
    } else if (sinceOrder_ >= kOrderPause && level_.freeWorkerCount() > idleNeeded()) {
      click = chooseOrder(&cursor);
    }
    if (click) kavrion::input::mouse::pushButtonEvent(0, kavrion::input::mouse::kReleased);
    menu_.update(kFrame, cursor);
    // As the level screen runs the frame: the interface has the pointer first.
    level_.updateBeforePointer(kFrame);
    route_.updatePointer(level_, kFrame, cursor);
    level_.updateAfterPointer(kFrame);
    if (level_.state != kLevelWaiting && level_.state != kLevelDone) level_.updateWorld(kFrame);
    // The completion banner is the level screen's: it fades out over its time.
    if (level_.state == kLevelCompleted && level_.bannerFade >= 0.0f) {
      level_.bannerFade -= kFrame / kBannerSeconds;
      if (level_.bannerFade < 0.0f) level_.bannerFade = -1.0f;
    }
    kavrion::input::update(kFrame);
    sinceOrder_ += kFrame;
  }

  // What the solver did, one line per order: "<seconds> <type> <action>".
  std::vector<std::string> orders;
  float time() const { return time_; }

 private:
  using Point = kavrion::Point;
  static constexpr Point kAway{-5000, -5000};
  static constexpr float kOrderPause = 0.4f;
  static constexpr float kBannerSeconds = 2.0f;

  // Workers kept free: none; a job that asks for more waits its turn.
  int32_t idleNeeded() const { return 0; }

  Point toView(const Point& p) const {
    const Point origin = level_.camera.getViewOrigin();
    return {p.x - origin.x, p.y - origin.y};
  }

  bool overDrop(Point* view) const {
    for (const kavrion::game::strategy::LevelDrop* drop : level_.drops) {
      if (drop->taken || drop->frozen || !drop->sprite) continue;
      for (int32_t d = 0; d <= 24; d += 4) {
        for (const Point& at : {Point{0, 0}, Point{d, 0}, Point{-d, 0}, Point{0, d}, Point{0, -d}}) {
          const Point p{drop->sprite->positionX + at.x, drop->sprite->positionY + at.y};
          if (level_.dropAt(p) == drop) {
            *view = toView(p);
            return true;
          }
        }
      }
    }
    return false;
  }

  bool overGhost(Point* view) const {
    for (const LevelGhost* ghost : level_.ghosts) {
      if (ghost->state == kGhostDying || ghost->state == kGhostLeaving || ghost->lives == 0) continue;
      const Point c = ghost->centre();
      if (level_.ghostAt(c) == ghost) {
        *view = toView(c);
        return true;
      }
    }
    return false;
  }

  // How much an action helps the unmet tasks; 0 for no help, below 0 never.
  int32_t score(GameLevelObject* object, uint32_t action,
                const kavrion::game::strategy::ActionCost& cost) const {
    namespace act = kavrion::game::strategy;
    if (action == act::kActionDestroy) return worthTearingDown(object) ? 20 : -1;
    // Of itself only what yields is worth doing; the rest by what the tasks ask.
    int32_t value = act::isResourceListEmpty(cost.drop) ? 0 : 1;
    for (const LevelTask& task : level_.tasks) {
      if (task.isMet()) continue;
      const int32_t kind = LevelTask::kindOf(task.code);
      const int32_t low = task.code & 0xFFFF;
      if (kind == kTaskCollect || kind == kTaskDrop) {
        value += cost.drop.getAmount(low) > 0 ? 20 : 0;
        value -= spendsCollected(cost, low) ? 40 : 0;
      } else if (kind == kTaskUse) {
        value += cost.cost.getAmount(low) > 0 ? 10 : 0;
      } else if (kind == kTaskBuilding) {
        value += buildingValue(level_, object, action, task.code, task.target);
      } else if (kind == kTaskQuest) {
        value += action == act::kActionRepair || action == act::kActionDefault ? 8 : 0;
      }
    }
    if (action == act::kActionRepair) value += 4;
    if (object->footprint.x * object->footprint.y > 1 && action == act::kActionDefault) value += 1;
    return value;
  }

  // A frozen ruin comes down only to free its ground: some unmet building task
  // wants a type the level has no place for, the ruin's own type is not asked for
  // and no task wants the ruins mended.
  bool worthTearingDown(GameLevelObject* object) const {
    auto* ruin = dynamic_cast<LevelConstruction*>(object);
    if (!ruin || !ruin->destroyed) return false;
    for (GameLevelObject* other : level_.objects) {
      if (dynamic_cast<LevelConstructionPlace*>(other) && !other->markedForRemoval) return false;
    }
    bool wanted = false;
    for (const LevelTask& task : level_.tasks) {
      if (task.isMet()) continue;
      if (task.code == kTaskQuest + kQuestRepairAllObjects) return false;
      if (LevelTask::kindOf(task.code) != kTaskBuilding) continue;
      const int32_t index = task.code & 0xFF;
      const BuildingType* type =
          index >= 3 ? GameData::buildingTypeAt(static_cast<uint32_t>(index - 3)) : nullptr;
      if (type && type->descriptor.name == ruin->typeName.c_str()) return false;
      if (type && level_.countConstructions(type->descriptor.name.c_str(), 1, false, false) == 0) {
        wanted = true;
      }
    }
    return wanted;
  }

  // A trade that pays with what a task still collects (the market's food for wood)
  // undoes the task's progress: it waits until that task is met.
  static bool spendsCollected(const kavrion::game::strategy::ActionCost& cost, int32_t kind) {
    return !kavrion::game::strategy::isResourceListEmpty(cost.drop) && cost.cost.getAmount(kind) > 0 &&
           cost.drop.getAmount(kind) == 0;
  }

  // A building task counts standing buildings of a type at a grade: raising the
  // highest one of that type still below it comes first, so that the stock is not
  // spread over several; a build on a place may give the type.
  static int32_t buildingValue(const Level& level, GameLevelObject* object, uint32_t action,
                               int32_t code, int32_t target) {
    namespace act = kavrion::game::strategy;
    const int32_t index = code & 0xFF;
    const uint32_t grade = static_cast<uint32_t>((code >> 8) & 0xFF);
    const BuildingType* type =
        index >= 3 ? GameData::buildingTypeAt(static_cast<uint32_t>(index - 3)) : nullptr;
    if (dynamic_cast<LevelConstructionPlace*>(object)) {
      // A place builds the bit's type; the grove's bit counts for the grove codes.
      if (action == LevelConstructionPlace::kGroveBit) return index == 1 ? 10 : 0;
      const char* built = LevelConstructionPlace::typeOfBit(action);
      if (!type || !built || std::strcmp(built, type->descriptor.name.c_str()) != 0) return 0;
      // It builds grade 1: past that only while the type has fewer than the task
      // counts to raise.
      return grade <= 1 || level.countConstructions(built, 1, false, false) < target ? 10 : 0;
    }
    auto* construction = dynamic_cast<LevelConstruction*>(object);
    if (!construction || !type ||
        std::strcmp(construction->typeName.c_str(), type->descriptor.name.c_str()) != 0) {
      return 0;
    }
    if (action == act::kActionRepair && construction->destroyed) return 12;
    if (action != act::kActionUpgrade || construction->grade >= grade) return 0;
    // Only the highest of the type below the grade, even while it is busy.
    for (GameLevelObject* other : level.objects) {
      auto* same = dynamic_cast<LevelConstruction*>(other);
      if (!same || same == construction || same->destroyed || same->grade >= grade ||
          std::strcmp(same->typeName.c_str(), construction->typeName.c_str()) != 0) {
        continue;
      }
      // One being raised stands for its next grade: the next raise waits for it.
      if (same->runningAction & act::kActionUpgrade) return 0;
      if (same->grade > construction->grade) return 0;
    }
    return 8 + 4 * static_cast<int32_t>(construction->grade);
  }

  // While the scripts hold locks, the object they leave free is the next step of
  // a tutorial: an order there lets the level go on, whatever the tasks say. The
  // arrow, when it aims at the object, leaves its one action in the menu.
  bool tutorialHides(const GameLevelObject* object, uint32_t action) const {
    const TutorialAim* aim = level_.situations.pointer;
    return aim && aim->shown && aim->object() == object && aim->action != 0 && aim->action != action;
  }
  int32_t tutorialScore(uint32_t action) const {
    namespace act = kavrion::game::strategy;
    return level_.lockedObjects.empty() || action == act::kActionDestroy ? 0 : 30;
  }

  // The best affordable, reachable action on an unlocked object; clicks it.
  bool chooseOrder(Point* view) {
    GameLevelObject* best = nullptr;
    uint32_t bestAction = 0;
    int32_t bestScore = 0;
    for (GameLevelObject* object : level_.objects) {
      // What the fog hides the pointer cannot pick.
      if (object->decoration || object->markedForRemoval || object->inFog || level_.isLocked(object) ||
          level_.isObjectBusy(object)) {
        continue;
      }
      const uint32_t offered = object->getAvailableActions() & Level::kOrderableActions;
      const uint32_t usable = level_.affordableActionsMask(object, offered) &
                              level_.reachableActionsMask(object, offered);
      for (uint32_t bit = 1; bit <= 32768; bit <<= 1) {
        if (!(usable & bit)) continue;
        const auto* cost = object->getActionCost(bit);
        if (!cost || tutorialHides(object, bit)) continue;
        const int32_t s = std::max(score(object, bit, *cost), tutorialScore(bit));
        if (s > bestScore) best = object, bestAction = bit, bestScore = s;
      }
    }
    if (!best) return false;
    const Point at = pointOver(best);
    if (at.x == kAway.x) return false;
    *view = at;
    wanted_ = bestAction;
    sinceOrder_ = 0.0f;
    orders.push_back(std::to_string(time_) + " " + typeOf(best) + " " + std::to_string(bestAction));
    return true;
  }

  // In an open ring: the wanted button once the ring has opened; else a click
  // far away closes it.
  bool chooseInMenu(Point* view) {
    if (menu_.openingTimer > 0.0f) {
      *view = menu_.point;
      return false;
    }
    if (ContextMenuButton* button = menu_.findButton(wanted_)) {
      *view = button->iconPosition();
      return true;
    }
    *view = {menu_.point.x + ObjectContextMenu::kCloseRadius * 3, menu_.point.y};
    return true;
  }

  // A view point the level's pointer finds the object at: near its action button,
  // else over one of the cells it covers (an anchor offset may move those).
  Point pointOver(GameLevelObject* object) const {
    const Point base = object->getActionButtonPosition();
    for (int32_t d = 0; d <= 60; d += 6) {
      for (const Point& at : {Point{0, d}, Point{0, -d}, Point{d, 0}, Point{-d, 0}}) {
        const Point p{base.x + at.x, base.y + at.y};
        if (level_.objectAtPoint(p) == object) return toView(p);
      }
    }
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      if (!Level::covers(object, cell)) continue;
      const Point corner = LevelGrid::cellOrigin(cell);
      for (const Point& at : {Point{16, 26}, Point{30, 20}, Point{10, 10}}) {
        const Point p{corner.x + at.x, corner.y + at.y};
        if (level_.objectAtPoint(p) == object) return toView(p);
      }
    }
    return kAway;
  }

  static std::string typeOf(GameLevelObject* object) { return typeid(*object).name(); }

  Level& level_;
  ObjectContextMenu menu_;
  LevelInputRoute route_;
  uint32_t wanted_ = 0;
  float sinceOrder_ = kOrderPause;
  float time_ = 0.0f;
};

}  // namespace orvu::test
