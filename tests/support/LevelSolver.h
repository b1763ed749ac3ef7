#pragma once
// Plays a level the way a player does, through the pointer only: it hovers over
// drops to take them, clicks ghosts, clicks an object to order its one offered
// action or picks the action's button in the ring the click opens, and keeps
// every locked object alone (while locks hold, the object they leave free, with
// the action the tutorial's arrow names, comes first). It chooses what the unmet
// tasks ask for first (the kind a task collects, the buildings it counts, what
// its quest names), then anything affordable that yields; it tears down only a
// ruin that stands on the ground a wanted building needs.
// Choosing and carrying out are apart: choose() says where the pointer goes this
// frame and whether it clicks there, from what the level and the context menu show.
// In a test the solver carries that out itself (frame(): a menu and an input route
// of its own, no drawing); in the test entry the level screen does, with the
// pointer moved by a fake mouse. Dialog lines take a click; the end windows'
// buttons are clicked when the level screen shows them.
// A level it does not finish alone has a play script (the level tool's, from the
// one beside its map): those orders come first, each as soon as its object shows
// the action and the stock pays for it, in the script's sequence; the solver's
// own choices go on meanwhile.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/hud/ContextMenuButton.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/LevelEndWindows.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu::test {

// A mouse driver for the input settings that moves nothing of the system's: the
// solver's pointer goes through the input system as a player's would.
struct SolverMouse : kavrion::input::mouse::Driver {
  void update() override {}
  void releaseCapture() override {}
  void setCursorPosition(const kavrion::Point&) override {}
};

class LevelSolver {
 public:
  using Point = kavrion::Point;
  static constexpr float kFrame = 0.04f;
  static constexpr Point kAway{-5000, -5000};

  // What the pointer does in one frame: where it stands (view pixels) and whether
  // it clicks there.
  struct Move {
    Point view = kAway;
    bool click = false;
  };

  // One order: the game time the solver gave it, the object's cell and class, the
  // action bit and the view point the click went to.
  struct Order {
    float time = 0.0f;
    Point cell;
    std::string type;
    uint32_t action = 0;
    Point view;
  };

  // One order of a play script: the object's cell (its anchor) and the action bit.
  struct ScriptOrder {
    Point cell;
    uint32_t action = 0;
  };

  // A play script as the level tool writes it: "column row action-bit" lines, "#"
  // lines skipped. A malformed line (a cell outside the grid, no single action bit,
  // anything after the three numbers) is logged and gives false with no orders.
  static bool parseScript(const std::string& text, std::vector<ScriptOrder>* orders) {
    orders->clear();
    std::istringstream lines(text);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      long column = -1, row = -1, action = 0;
      std::string rest;
      const bool read = static_cast<bool>(fields >> column >> row >> action) && !(fields >> rest);
      const bool onGrid = column >= 0 && column < 1000 && row >= 0 && row < 1000 &&
                          LevelGrid::isInside(static_cast<int32_t>(column), static_cast<int32_t>(row));
      const bool oneBit = action > 0 && (action & (action - 1)) == 0 &&
                          (action & static_cast<long>(kavrion::game::strategy::kActionAll)) == action;
      if (!read || !onGrid || !oneBit) {
        kavrion::log("LevelSolver::parseScript: line %d is not 'column row action-bit': '%.60s'",
                     number, line.c_str());
        orders->clear();
        return false;
      }
      orders->push_back({{static_cast<int32_t>(column), static_cast<int32_t>(row)},
                         static_cast<uint32_t>(action)});
    }
    return true;
  }

  // The play script of a level file ("levels/lvl06.xml") in the folder the content
  // build writes them to ("<folder>/lvl06.play"): true with its orders, or with none
  // when the level has no script; false for a malformed one.
  static bool readScript(const std::string& folder, const std::string& levelFile,
                         std::vector<ScriptOrder>* orders) {
    orders->clear();
    const size_t slash = levelFile.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = levelFile.find_last_of('.');
    const size_t end = dot == std::string::npos || dot < start ? levelFile.size() : dot;
    std::ifstream in(folder + "/" + levelFile.substr(start, end - start) + ".play",
                     std::ios::binary);
    if (!in.good()) return true;
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), orders);
  }

  // The orders given before the solver's own, in their sequence.
  void follow(std::vector<ScriptOrder> orders) {
    script_ = std::move(orders);
    nextScripted_ = 0;
  }
  // The script's orders given so far.
  size_t scriptedGiven() const { return nextScripted_; }

  // Played by the solver alone: a menu and an input route of its own.
  explicit LevelSolver(Level& level) : level_(level), menu_(&ownMenu_) {
    route_.menu = menu_;
    route_.connect(&level_);
    // The tutorial's arrow as the game has it: its object's menu offers its one action.
    if (!level_.situations.pointer) level_.situations.pointer = &ownAim_;
  }
  // Over the level screen's own context menu and route: the caller runs the frame.
  LevelSolver(Level& level, ObjectContextMenu& menu) : level_(level), menu_(&menu) {}
  ~LevelSolver() {
    if (route_.level()) route_.connect(nullptr);
    if (level_.situations.pointer == &ownAim_) level_.situations.pointer = nullptr;
  }
  LevelSolver(const LevelSolver&) = delete;
  LevelSolver& operator=(const LevelSolver&) = delete;

  // Frames until the end windows (the new artefact's or the statistics) come up
  // (true) or the game time runs out.
  bool play(float seconds) {
    while (time_ < seconds) {
      if (ended()) return true;
      frame();
    }
    return ended();
  }
  bool ended() const {
    return level_.state == kLevelNewArtefact || level_.state == kLevelStatistics;
  }

  // This frame's pointer, chosen from what the level and the menu show now; the
  // solver's clock moves on by dt.
  Move choose(float dt) {
    Move move;
    if (Level::isDialogShown()) {
      // A line goes on at a click anywhere; one in half a second lets it show.
      move.click = sinceOrder_ >= kLinePause;
      if (move.click) sinceOrder_ = 0.0f;
    } else if (ended()) {
      move.click = clickEndWindow(&move.view);
    } else if (menu_->object) {
      move.click = chooseInMenu(&move.view);
    } else if (overDrop(&move.view)) {
    } else if (overGhost(&move.view)) {
      move.click = true;
    } else if (sinceOrder_ >= kOrderPause && level_.freeWorkerCount() > idleNeeded()) {
      move.click = chooseOrder(&move.view);
    }
    time_ += dt;
    sinceOrder_ += dt;
    return move;
  }

  // One frame of play, carried out by the solver's own menu and route.
  void frame() {
    const Move move = choose(kFrame);
    if (move.click) kavrion::input::mouse::pushButtonEvent(0, kavrion::input::mouse::kReleased);
    menu_->update(kFrame, move.view);
    // As the level screen runs the frame: the interface has the pointer first.
    level_.updateBeforePointer(kFrame);
    route_.updatePointer(level_, kFrame, move.view);
    level_.updateAfterPointer(kFrame);
    // The frame's events were offered to the situations: gone, as the game clears them.
    levelEvents().clear();
    if (level_.state != kLevelWaiting && level_.state != kLevelDone) level_.updateWorld(kFrame);
    // The completion banner is the level screen's: it fades out over its time.
    if (level_.state == kLevelCompleted && level_.bannerFade >= 0.0f) {
      level_.bannerFade -= kFrame / kBannerSeconds;
      if (level_.bannerFade < 0.0f) level_.bannerFade = -1.0f;
    }
    kavrion::input::update(kFrame);
  }

  // "order 12.40 s 9,12 LevelHut action 8 at 512,300": one order as the log gives it.
  static std::string describe(const Order& order) {
    char line[160];
    std::snprintf(line, sizeof line, "order %.2f s %d,%d %s action %u at %d,%d", order.time,
                  order.cell.x, order.cell.y, order.type.c_str(), order.action, order.view.x,
                  order.view.y);
    return line;
  }

  // What the solver did, one entry per order; and each as describe() puts it.
  std::vector<Order> given;
  std::vector<std::string> orders;
  // The game time of the solver's frames so far.
  float time() const { return time_; }

 private:
  static constexpr float kOrderPause = 0.4f;
  static constexpr float kLinePause = 0.5f;
  static constexpr float kBannerSeconds = 2.0f;
  static constexpr int32_t kFollowArrow = 30;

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
  // a tutorial: an order there lets the level go on, whatever the tasks say.
  int32_t tutorialScore(uint32_t action) const {
    namespace act = kavrion::game::strategy;
    return level_.lockedObjects.empty() || action == act::kActionDestroy ? 0 : 30;
  }

  // The play script's next order when its object can take it now: not hidden,
  // locked or busy, the action shown and paid for (the way there is the queue's
  // business). An object gone, or one that offers the action no more, is passed.
  bool chooseScripted(Point* view) {
    while (nextScripted_ < script_.size()) {
      const ScriptOrder& order = script_[nextScripted_];
      GameLevelObject* object = nullptr;
      for (GameLevelObject* candidate : level_.objects) {
        if (candidate->cell.x == order.cell.x && candidate->cell.y == order.cell.y &&
            !candidate->markedForRemoval) {
          object = candidate;
        }
      }
      if (!object || object->decoration) {
        ++nextScripted_;
        continue;
      }
      if (object->inFog || level_.isLocked(object) || level_.isObjectBusy(object) ||
          !(object->getShownActions() & order.action) ||
          !(level_.affordableActionsMask(object, order.action) & order.action)) {
        return false;
      }
      const Point at = pointOver(object);
      if (at.x == kAway.x) return false;
      *view = at;
      wanted_ = order.action;
      sinceOrder_ = 0.0f;
      ++nextScripted_;
      given.push_back(Order{time_, object->cell, typeOf(object), order.action, at});
      orders.push_back(describe(given.back()));
      return true;
    }
    return false;
  }

  // The best affordable, reachable action on an unlocked object; clicks it.
  bool chooseOrder(Point* view) {
    if (chooseScripted(view)) return true;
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
      uint32_t usable = level_.affordableActionsMask(object, offered) &
                        level_.reachableActionsMask(object, offered);
      // The arrow's object offers the arrow's action alone (when it shows that one);
      // a player follows the arrow.
      const TutorialAim* aim = level_.situations.pointer;
      const bool aimed =
          aim && aim->object() == object && (object->getShownActions() & aim->action) != 0;
      if (aimed) usable &= aim->action;
      // One the bar's buttons cover whole the pointer cannot reach.
      if (usable && pointOver(object).x == kAway.x) continue;
      for (uint32_t bit = 1; bit <= 32768; bit <<= 1) {
        if (!(usable & bit)) continue;
        const auto* cost = object->getActionCost(bit);
        if (!cost) continue;
        const int32_t s =
            std::max(score(object, bit, *cost) + (aimed ? kFollowArrow : 0), tutorialScore(bit));
        if (s > bestScore) best = object, bestAction = bit, bestScore = s;
      }
    }
    if (!best) return false;
    const Point at = pointOver(best);
    if (at.x == kAway.x) return false;
    *view = at;
    wanted_ = bestAction;
    sinceOrder_ = 0.0f;
    given.push_back(Order{time_, best->cell, typeOf(best), bestAction, at});
    orders.push_back(describe(given.back()));
    return true;
  }

  // In an open ring: the wanted button once the ring has opened; else a click
  // far away closes it.
  bool chooseInMenu(Point* view) {
    if (menu_->openingTimer > 0.0f) {
      *view = menu_->point;
      return false;
    }
    if (ContextMenuButton* button = menu_->findButton(wanted_)) {
      *view = button->iconPosition();
      return true;
    }
    *view = {menu_->point.x + ObjectContextMenu::kCloseRadius * 3, menu_->point.y};
    return true;
  }

  // The end window the level screen shows: its button's middle, a click every
  // half second until the window goes (the fade-in takes none).
  bool clickEndWindow(Point* view) {
    const HudContext& hud = hudContext();
    kavrion::ui::Widget* window = nullptr;
    const char* name = nullptr;
    if (level_.state == kLevelNewArtefact) {
      window = hud.newArtefactWindow;
      name = "btn_take_artefact";
    } else if (level_.state == kLevelStatistics) {
      window = hud.statisticsWindow;
      name = "btn_continue";
    }
    kavrion::ui::Widget* button = window ? window->findChild(name) : nullptr;
    if (!button || !window->isVisible()) return false;
    const Point corner = button->getAbsolutePosition();
    *view = {corner.x + button->width / 2, corner.y + button->height / 2};
    if (sinceOrder_ < kLinePause) return false;
    sinceOrder_ = 0.0f;
    return true;
  }

  // A view point the level's pointer finds the object at: near its action button,
  // else over one of the cells it covers (an anchor offset may move those).
  Point pointOver(GameLevelObject* object) const {
    const Point base = object->getActionButtonPosition();
    for (int32_t d = 0; d <= 60; d += 6) {
      for (const Point& at : {Point{0, d}, Point{0, -d}, Point{d, 0}, Point{-d, 0}}) {
        const Point p{base.x + at.x, base.y + at.y};
        if (level_.objectAtPoint(p) == object && !underInterface(toView(p))) return toView(p);
      }
    }
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      if (!Level::covers(object, cell)) continue;
      // The corner is the cell's lowest point: its middle lies up and left of it.
      const Point corner = LevelGrid::cellOrigin(cell);
      for (const Point& at : {Point{-16, -25}, Point{16, 26}, Point{30, 20}, Point{10, 10}}) {
        const Point p{corner.x + at.x, corner.y + at.y};
        if (level_.objectAtPoint(p) == object && !underInterface(toView(p))) return toView(p);
      }
    }
    return kAway;
  }

  // The level screen's bar has the pointer before the level over its buttons.
  static bool underInterface(const Point& view) {
    return hudContext().mainBar && overButton(*hudContext().mainBar, view);
  }
  static bool overButton(const kavrion::ui::Widget& widget, const Point& view) {
    if (!widget.isVisible()) return false;
    if (dynamic_cast<const kavrion::ui::Button*>(&widget) && widget.containsScreenPoint(view)) {
      return true;
    }
    for (const kavrion::ui::Widget* child : widget.getChildren()) {
      if (overButton(*child, view)) return true;
    }
    return false;
  }

  static std::string typeOf(GameLevelObject* object) { return typeid(*object).name(); }

  Level& level_;
  ObjectContextMenu ownMenu_;
  TutorialAim ownAim_;
  ObjectContextMenu* menu_;
  LevelInputRoute route_;
  std::vector<ScriptOrder> script_;
  size_t nextScripted_ = 0;
  uint32_t wanted_ = 0;
  float sinceOrder_ = kOrderPause;
  float time_ = 0.0f;
};

}  // namespace orvu::test
