#pragma once
// What the front end asks of the program: another screen, a level, the settings
// applied, the end of the run. The program implements it and puts itself in the
// front end's record; the front end never sees the program's own classes.
#include <cstdint>

namespace orvu {

class GameRequests {
 public:
  // Each takes effect at the next screen change, through the fade.
  virtual void showMainMenu() = 0;
  virtual void showWorldMap() = 0;
  // The achievements screen; false where the program has none.
  virtual bool showAchievementsScreen() { return false; }
  virtual void showCredits() = 0;
  // The comics of that level number (0 plays before the first level); false, and
  // no change, when no comics file holds the number.
  virtual bool playComics(int32_t levelNumber) = 0;
  // False for an index outside the level list.
  virtual bool startLevel(int32_t levelIndex) = 0;
  // The current user's level again; false when there is no user.
  virtual bool replayCurrentLevel() = 0;
  // Saves every profile and ends the run loop.
  virtual void quit() = 0;
  // The settings' volumes, window mode and cursor applied to the running program.
  virtual void applySettings() = 0;
  // The user the main menu's users list picks while the main menu shows, else
  // the current user.
  virtual int32_t selectedUserIndex() = 0;

 protected:
  ~GameRequests() = default;
};

}  // namespace orvu
