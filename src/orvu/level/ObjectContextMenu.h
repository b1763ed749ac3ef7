#pragma once
// The menu of an object's actions that a click opens. What the level reads and
// writes of it: the object it is open for and the action the player chose.
#include <cstdint>

namespace orvu {

class GameLevelObject;

class ObjectContextMenu {
 public:
  ObjectContextMenu() = default;
  ~ObjectContextMenu();
  ObjectContextMenu(const ObjectContextMenu&) = delete;
  ObjectContextMenu& operator=(const ObjectContextMenu&) = delete;

  // Opens for the object (holding a reference), nothing chosen yet.
  void open(GameLevelObject* target);
  // Forgets the object and the choice.
  void close();

  GameLevelObject* object = nullptr;  // counted; null while closed
  uint32_t chosenAction = 0;          // 0 until the player picks one
};

}  // namespace orvu
