// The pointer on the level: drops taken by moving over them, objects hovered,
// and a click that orders, cancels or asks the interface for the object's menu.
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/sound/Sound.h"
#include "orvu/data/GameData.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelWaterObjects.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;

// These values are compared with what the action button's getState returns, so they must stay
// equal to its numbers.
enum ButtonState : int32_t { kButtonHovered = 1, kButtonPushed = 2 };

constexpr int32_t kArtefactStrongKick = 11;
constexpr int32_t kManaKind = 5;

// Decorations and objects no worker can reach take no orders.
bool ignoresOrders(const GameLevelObject* object) {
  return object->decoration || object->unreachable;
}

// Turns a view position into a level position by adding the camera's origin: view (100, 50) with
// origin (300, 200) gives (400, 250).
kavrion::Point levelPointOf(const act::LevelCamera& camera, const kavrion::Point& view) {
  const kavrion::Point origin = camera.getViewOrigin();
  return {view.x + origin.x, view.y + origin.y};
}

bool actionButtonActive(const GameLevelObject* object) {
  if (!object->actionButton) return false;
  const int32_t state = object->actionButton->getState();
  return state == kButtonHovered || state == kButtonPushed;
}

}  // namespace

// An object without a problem record gives false, so startFixing may be called on the record after
// this returned true.
bool Level::hasFixableProblem(GameLevelObject* object) {
  const LevelBuildingProblem* problem = buildingProblemOf(object);
  return problem && problem->isFixable();
}

bool Level::isDialogShown() {
  const act::DialogSystem* dialogs = levelContext().dialogs;
  return dialogs && dialogs->presenter && dialogs->presenter->isActive();
}

// While a dialog is shown, handlePointer is not called: no drop is taken, nothing is ordered and
// the click events are not consumed here.
void Level::updatePointerInput(float dt, const kavrion::Point& cursor) {
  if (isDialogShown()) {
    pointer = levelPointOf(camera, cursor);  // the buttons go on seeing it move
    setHoveredObject(nullptr);
    return;
  }
  if (!exchangersStarted) {
    // Exchangers set up their offer once while hovered, so the first frame of
    // play shows them as the player will see them.
    exchangersStarted = true;
    GameLevelObject* previous = hoveredObject;
    for (GameLevelObject* object : objects) {
      if (!dynamic_cast<LevelExchanger*>(object)) continue;
      // Set directly and not through setHoveredObject, so the hover colour stays as it was; the
      // former object is put back after the loop. The update gets a time step of zero.
      hoveredObject = object;
      object->update(0.0f);
    }
    hoveredObject = previous;
  }
  (void)dt;
  handlePointer(cursor, kPointerTakesDrops | kPointerActs);
}

// Finds the object and drop under the pointer, rules out those that may not react, then either
// updates the hover or carries out one click. The mode bits switch drop taking and acting
// separately. The pointer is stored even when the level is in a state that takes no input.
void Level::handlePointer(const kavrion::Point& cursor, uint32_t mode) {
  const kavrion::Point p = levelPointOf(camera, cursor);
  // The objects' action buttons follow it from their next update on.
  pointer = p;
  if (state != kLevelWaiting && state != kLevelPlaying) return;
  GameLevelObject* candidate = nullptr;
  act::LevelDrop* drop = nullptr;
  bool tookDrop = false;
  if (!isDialogShown()) {
    if (mode & kPointerActs) {
      // An object whose button is hovered or pushed wins over whatever lies under the pointer.
      for (GameLevelObject* object : objects) {
        if (actionButtonActive(object)) {
          candidate = object;
          break;
        }
      }
      if (!candidate) candidate = objectAtPoint(p);
    }
    if (mode & kPointerTakesDrops) {
      drop = dropAt(p);
      // Requested before the tutorial check below, so a drop that may not be taken yet is still
      // highlighted.
      if (drop) drop->highlightRequest = true;
    }
    // Hidden objects are those under the flood.
    if (candidate && (ignoresOrders(candidate) || candidate->inFog || candidate->hidden)) {
      candidate = nullptr;
    }
    // A building with nothing to order stays a target only if it has a problem to fix. Other
    // objects without actions remain, as setHoveredObject has a colour for some of them.
    if (candidate && candidate->getShownActions() == 0 &&
        dynamic_cast<LevelBuilding*>(candidate) && !hasFixableProblem(candidate)) {
      candidate = nullptr;
    }
    // While a shown tutorial points at a drop, only that drop can be taken. A tutorial pointing at
    // something else restricts nothing.
    const TutorialAim* tutorial = situations.pointer;
    if (drop && tutorial && tutorial->shown && tutorial->drop() && drop != tutorial->drop()) {
      drop = nullptr;
    }
    if (candidate && isLocked(candidate)) candidate = nullptr;
    if (drop) {
      // Read before takeDrop, which may change it. Only a drop met with the cooldown run out
      // suppresses the hover in this frame.
      const float cooldown = dropTakeCooldown;
      takeDrop(drop);
      tookDrop = cooldown <= 0.0f;
    }
  }
  const bool mouseClick = mouse::hasEvent(mouse::kReleased);
  const bool padClick = gamepad::hasEvent(0);
  bool click = mouseClick || padClick;
  // A click on the object's own button counts too, but the button is asked only when neither mouse
  // nor pad reported one.
  if (!click && candidate && candidate->actionButton && candidate->actionButton->wasClicked()) {
    click = true;
  }
  if (!click) {
    if (tookDrop) candidate = nullptr;
    setHoveredObject(candidate);
    return;
  }
  // The events are used up before the checks below, so a click that leads to nothing does not come
  // back in the next frame.
  if (mouseClick) mouse::takeEvent(mouse::kReleased);
  if (padClick) gamepad::takeEvent(0);
  // Ghosts come before objects: a click that hits one does not also order something behind it.
  if (!ghosts.empty() && (mode & kPointerActs) && hitGhost(p)) return;
  if (!candidate || workers.empty() || ignoresOrders(candidate)) return;
  const uint32_t shown = candidate->getShownActions();
  if (shown == 0) {
    if (hasFixableProblem(candidate)) {
      buildingProblemOf(candidate)->startFixing();
      kavrion::sound::play("sound/dialog_close.ogg", 1.0f, 0.0f, 0.0f);
    }
    return;
  }
  // A click on a busy object cancels its action, which has an effect only while a record is queued
  // or a worker is still walking there.
  if (isObjectBusy(candidate)) {
    cancelObjectAction(candidate);
    return;
  }
  const uint32_t affordable = affordableActionsMask(candidate, shown);
  // A lone default action that cannot be afforded does nothing; with other actions shown, the menu
  // opens even if none is affordable.
  if (shown == act::kActionDefault && (affordable & act::kActionDefault) == 0) return;
  if (candidate->actionButton) {
    // The button may carry several bits, and all of them must be affordable.
    const uint32_t bits = candidate->actionButton->action;
    if (bits == 0 || (affordable & bits) != bits) return;
    orderAction(candidate, bits);
    setHoveredObject(nullptr);
    kavrion::sound::play("sound/dialog_close.ogg", 1.0f, 0.0f, 0.0f);
    return;
  }
  // Compares the affordable set, not the shown one. If default and repair are shown but only
  // default can be paid, it is ordered at once without a menu.
  if (affordable == act::kActionDefault) {
    orderAction(candidate, act::kActionDefault);
    candidate = nullptr;
  } else if (ui) {
    ui->openMenu(*candidate);
  }
  setHoveredObject(candidate);
}

bool Level::isHovered(const GameLevelObject* object) const {
  return object && hoveredObject == object;
}

kavrion::Point Level::pointerPosition() const { return pointer; }

void Level::setHoveredObject(GameLevelObject* object) {
  hoveredObject = object;
  // Starts from no colour and raises it step by step: busy objects keep 0, those with actions get
  // the inactive colour, and only an affordable action makes it active. handlePointer calls this
  // in frames without a click, so the colour follows the stock.
  hoverColour = 0;
  if (!object || ignoresOrders(object)) return;
  const Tuning& tuning = GameData::tuning();
  const uint32_t shown = object->getShownActions();
  if (!object->inFog && shown != 0) {
    if (isObjectBusy(object)) return;
    hoverColour = tuning.selectorInactiveColor;
    if (affordableActionsMask(object, shown) == 0) return;
    // Destroying as the only action, with a missing or empty cost, stays at the inactive colour
    // although it is affordable.
    if (shown == act::kActionDestroy) {
      const act::ActionCost* cost = object->getActionCost(act::kActionDestroy);
      if (!cost || cost->isEmpty()) return;
    }
    hoverColour = tuning.selectorActiveColor;
    return;
  }
  if (dynamic_cast<LevelLake*>(object) || dynamic_cast<LevelHut*>(object)) {
    hoverColour = tuning.selectorInactiveColor;
  }
}

// Gives 2 over a ghost, 3 while pressing on it, 1 over an object that can be ordered or fixed, and
// 0 otherwise. The tests follow the click order of handlePointer, ghosts first, and change
// nothing.
int32_t Level::cursorKindAt(const kavrion::Point& view) const {
  if (state != kLevelWaiting && state != kLevelPlaying) return 0;
  const kavrion::Point p = levelPointOf(camera, view);
  if (ghostAt(p)) {
    return mouse::hasEvent(mouse::kPressed) || gamepad::hasEvent(gamepad::kButtonPressed) ? 3 : 2;
  }
  if (dropAt(p)) return 0;
  for (const GameLevelObject* object : objects) {
    if (actionButtonActive(object)) return 0;
  }
  GameLevelObject* object = objectAtCell(LevelGrid::cellIndexAt(p));
  if (!object || isLocked(object)) return 0;
  if (!ignoresOrders(object) && !object->inFog && object->getShownActions() != 0) return 1;
  return hasFixableProblem(object) ? 1 : 0;
}

LevelGhost* Level::ghostAt(const kavrion::Point& point) const {
  const uint32_t kick = GameData::tuning().userKickPower;
  LevelGhost* choice = nullptr;
  for (LevelGhost* ghost : ghosts) {
    const bool faint = ghost->state == kGhostChoosing || ghost->state == kGhostDying ||
                       ghost->state == kGhostLeaving;
    // A ghost in one of the three faint states cannot be hit while its fade is below 0.5.
    if ((faint && ghost->fade < 0.5f) || !ghost->containsPoint(point)) continue;
    if (!choice) {
      choice = ghost;
      continue;
    }
    // One kick banishing the most lives, else the fewest lives; earlier ghosts win
    // ties, and a ghost without lives never takes the place of one.
    const uint32_t c = ghost->lives, b = choice->lives;
    if (c == 0) continue;
    // With a kick of 10 and ghosts of 12, 4 and 9 lives in that order, 4 replaces 12 because one
    // kick is enough, then 9 replaces 4 as the larger of those. With only 20 and 12, the choice is
    // 12.
    if (b == 0 || (c > kick && c < b) || (c <= kick && (b > kick || b < c))) choice = ghost;
  }
  return choice;
}

// Returns true whenever a ghost is under the point, even one without lives, so that click goes no
// further.
bool Level::hitGhost(const kavrion::Point& point) {
  LevelGhost* ghost = ghostAt(point);
  if (!ghost) return false;
  if (ghost->lives > 0) {
    const uint32_t kick = GameData::tuning().userKickPower;
    // The stronger kick is cut to a whole number: 5 becomes 7, not 7.5.
    ghost->takeDamage(currentUserWears(kArtefactStrongKick) ? uint32_t(float(kick) * 1.5f) : kick,
                      false);
    kavrion::sound::play("sound/baton_flash.ogg", 1.0f, 0.0f, 0.0f);
    // Reached only by a ghost that had lives before this kick, so each banishing counts once and
    // leaves one drop.
    if (ghost->lives == 0) {
      statistics.ghostsBanished += 1;
      const kavrion::Point cell = LevelGrid::cellCoords(ghost->cell);
      auto* drop = new act::LevelDrop(cell, {kManaKind, int32_t(ghost->record.mana)}, nullptr, 0.0f);
      addDrop(drop);
      // Gives up the reference held since new, and only after addDrop has received the drop.
      drop->release();
    }
  }
  return true;
}

}  // namespace orvu
