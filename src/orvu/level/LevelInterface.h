#pragma once
// What the level tells the in-level interface around it. The interface (hud/)
// implements it and the level screen connects it (Level::ui); a level without
// one tells no one. The level calls it from inside its own frame, so an
// implementation acts at once and reaches the level only through its public
// operations.
namespace orvu {

class GameLevelObject;
class Level;

class LevelInterface {
 public:
  virtual ~LevelInterface() = default;

  // A click on the object asks for its menu of actions (no action button
  // decides, and the default action alone is not all that is affordable): the
  // interface opens its menu on the object and, when it has one, posts
  // kEventContextMenuOpened with the object's column and row.
  virtual void openMenu(GameLevelObject& object) = 0;
  // The object is leaving the level's lists: nothing of the interface may keep it
  // (a menu open on it closes).
  virtual void objectRemoved(const GameLevelObject& object) = 0;
  // The object has just been locked and ignores the player from now on: a menu
  // open on it closes.
  virtual void objectLocked(const GameLevelObject& object) = 0;
  // The level has just been completed: the menu closes.
  virtual void levelCompleted() = 0;
  // A start of play: what an earlier completion left running stops (the
  // fireworks).
  virtual void playStarting() = 0;
  // The level is being deleted: the interface lets go of the level and of what
  // it holds of the level's objects.
  virtual void levelDeleted(const Level& level) = 0;
};

}  // namespace orvu
