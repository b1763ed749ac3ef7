#pragma once
// The program's side of the front end's requests for tests: every request is
// recorded as a line ("replay", "level 3", ...) and granted.
#include <string>
#include <vector>

#include "orvu/frontend/GameRequests.h"

namespace orvu::test {

struct RecordingRequests : GameRequests {
  void showMainMenu() override { asked.push_back("main menu"); }
  void showWorldMap() override { asked.push_back("world map"); }
  bool startLevel(int32_t index) override {
    asked.push_back("level " + std::to_string(index));
    return true;
  }
  bool replayCurrentLevel() override {
    asked.push_back("replay");
    return true;
  }
  void quit() override { asked.push_back("quit"); }
  void applySettings() override { asked.push_back("settings"); }
  int32_t selectedUserIndex() override {
    asked.push_back("selected user");
    return 1;
  }
  std::vector<std::string> asked;
};

}  // namespace orvu::test
