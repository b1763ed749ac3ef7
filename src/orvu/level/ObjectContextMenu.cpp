// The context menu's target and choice.
#include "orvu/level/ObjectContextMenu.h"

#include "orvu/objects/GameLevelObject.h"

namespace orvu {

ObjectContextMenu::~ObjectContextMenu() { close(); }

void ObjectContextMenu::open(GameLevelObject* target) {
  if (target) target->retain();
  close();
  object = target;
}

void ObjectContextMenu::close() {
  if (object) object->release();
  object = nullptr;
  chosenAction = 0;
}

}  // namespace orvu
