#pragma once
// The program's side of the front end for tests: records what it is asked, one
// line per request ("main menu", "world map", "achievements", "credits", "comics N",
// "level N", "replay", "quit", "settings", "selected user"), and runs an optional probe
// first. Without meta screens it has neither achievements nor comics to show.
#include <functional>
#include <string>
#include <vector>

#include "orvu/frontend/GameRequests.h"

namespace orvu::test {

struct RecordingRequests : GameRequests {
  void showMainMenu() override { ask("main menu"); }
  void showWorldMap() override { ask("world map"); }
  bool showAchievementsScreen() override { return metaScreens && (ask("achievements"), true); }
  void showCredits() override { ask("credits"); }
  bool playComics(int32_t levelNumber) override {
    return metaScreens && (ask("comics " + std::to_string(levelNumber)), true);
  }
  bool startLevel(int32_t index) override {
    ask("level " + std::to_string(index));
    return true;
  }
  bool replayCurrentLevel() override {
    ask("replay");
    return true;
  }
  void quit() override { ask("quit"); }
  void applySettings() override { ask("settings"); }
  int32_t selectedUserIndex() override {
    ask("selected user");
    return 1;
  }
  void ask(const std::string& what) {
    if (onAsked) onAsked();
    asked.push_back(what);
  }
  std::vector<std::string> asked;
  bool metaScreens = true;
  std::function<void()> onAsked;  // called before each request is recorded
};

}  // namespace orvu::test
