#pragma once
// The route of the level screen's pointer between the in-level interface and the
// level, and the interface's side of what the level tells it (LevelInterface).
// At the pointer step of the level's frame (between Level::updateBeforePointer
// and Level::updateAfterPointer) the interface has the pointer first: an open
// context menu applies the player's choice (the action ordered on its object) or
// is closed for a problem that came up, and meanwhile the level only takes the
// drops the pointer moves over; with the menu closed the pointer is the level's.
// The menu's own update, earlier in the frame with the interface, takes the
// release that chooses. Told by the level, the route opens the menu for a click,
// closes it when its object leaves or is locked, at the completion and with the
// level, and stops the fireworks at a start of play.
#include "kavrion/core/Geometry.h"
#include "orvu/level/LevelInterface.h"

namespace orvu {

class ObjectContextMenu;

class LevelInputRoute : public LevelInterface {
 public:
  LevelInputRoute() = default;
  // Disconnected from its level.
  ~LevelInputRoute() override;
  LevelInputRoute(const LevelInputRoute&) = delete;
  LevelInputRoute& operator=(const LevelInputRoute&) = delete;

  // The level tells this route (its ui) from now on; an earlier level is told
  // no more. Null disconnects.
  void connect(Level* level);
  Level* level() const { return level_; }

  // The pointer step of the level's frame, the interface first (see above).
  void updatePointer(Level& level, float dt, const kavrion::Point& cursor);

  // What the level tells the interface.
  void openMenu(GameLevelObject& object) override;
  void objectRemoved(const GameLevelObject& object) override;
  void objectLocked(const GameLevelObject& object) override;
  void levelCompleted() override;
  void playStarting() override;
  void levelDeleted(const Level& level) override;

  ObjectContextMenu* menu = nullptr;  // not owned; null: no menu to open

 private:
  Level* level_ = nullptr;  // the connected level
};

}  // namespace orvu
