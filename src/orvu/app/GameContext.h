#pragma once
// The program's own record: the main window, the screen state and its fade, the
// level and comics file lists. The floors below keep theirs (the front end, the
// in-level interface, the running level, the users).
#include <cstdint>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/String.h"
#include "orvu/frontend/ScreenState.h"

namespace kavrion::game {
class Window;
}

namespace orvu {

struct GameContext {
  static constexpr uint32_t kMaxFiles = 128;

  kavrion::game::Window* mainWindow = nullptr;
  kavrion::String usersFolder;
  bool running = false;
  int32_t currentScreen = kScreenNone;
  int32_t requestedScreen = kScreenNone;
  ScreenFade* fade = nullptr;

  kavrion::FixedArray<kavrion::String, kMaxFiles> levelFiles;
  kavrion::FixedArray<kavrion::String, kMaxFiles> comicsFiles;
  const kavrion::String* nextLevelFile = nullptr;
  const kavrion::String* nextComicsFile = nullptr;
};

// The process's record.
GameContext& gameContext();

// Deletes what a record's pointer holds and clears it.
template <typename T>
void destroy(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace orvu
