// The level screen's pointer, the interface first, and what the level tells the
// interface.
#include "orvu/hud/LevelInputRoute.h"

#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/SelectionMarker.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {

LevelInputRoute::~LevelInputRoute() { connect(nullptr); }

void LevelInputRoute::connect(Level* level) {
  if (level_ && level_->ui == this) level_->ui = nullptr;
  level_ = level;
  if (level_) level_->ui = this;
}

void LevelInputRoute::updatePointer(Level& level, float dt, const kavrion::Point& cursor) {
  if (!menu || !menu->object) {
    level.updatePointerInput(dt, cursor);
    return;
  }
  GameLevelObject* object = menu->object;
  if (Level::hasFixableProblem(object)) {
    menu->close();
  } else if (menu->chosenAction != 0) {
    if (!object->unreachable) level.orderAction(object, menu->chosenAction);
    menu->close();
  } else {
    level.handlePointer(cursor, Level::kPointerTakesDrops);
  }
}

void LevelInputRoute::openMenu(GameLevelObject& object) {
  if (!menu) return;
  menu->open(&object);
  postLevelEvent(LevelEvent(kEventContextMenuOpened, object.cell.x, object.cell.y));
}

void LevelInputRoute::objectRemoved(const GameLevelObject& object) {
  if (menu && menu->object == &object) menu->close();
  if (SelectionMarker* marker = hudContext().selectionMarker) marker->forget(&object);
  if (TutorialPointer* pointer = hudContext().tutorialPointer) pointer->forgetObject(&object);
}

void LevelInputRoute::objectLocked(const GameLevelObject& object) {
  if (menu && menu->object == &object) menu->close();
}

void LevelInputRoute::levelCompleted() {
  if (menu) menu->close();
}

void LevelInputRoute::playStarting() {
  if (FireworksShow* fireworks = hudContext().fireworks) fireworks->setActive(false);
  // A replay starts with nothing marked, aimed at or flying from the play before.
  if (SelectionMarker* marker = hudContext().selectionMarker) marker->reset();
  if (TutorialPointer* pointer = hudContext().tutorialPointer) pointer->reset();
  if (DropVolumeShower* shower = hudContext().dropShower) shower->clear();
}

void LevelInputRoute::levelDeleted(const Level& level) {
  // The menu may have gone before the level it was given.
  if (ObjectContextMenu::exists(menu) && menu->level() == &level) menu->close();
  if (SelectionMarker* marker = hudContext().selectionMarker) marker->reset();
  if (TutorialPointer* pointer = hudContext().tutorialPointer) pointer->reset();
  // The flights let go of the level's drops while the level still holds them.
  if (DropVolumeShower* shower = hudContext().dropShower) shower->clear();
  if (level_ == &level) level_ = nullptr;
}

}  // namespace orvu
