// The screen requests of the game application that need no window or device;
// the front end's windows make them through GameRequests.
#include "orvu/app/GameApp.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"

namespace orvu {

using kavrion::String;

// The request is written only after a match, so on false both nextComicsFile and requestedScreen
// keep their values; LevelScreen::update relies on that to choose the world map instead. The
// stored pointer aims into comicsFiles, so that list must not be rescanned while it is in use.
bool GameApp::playComicsForLevel(int32_t levelNumber) {
  GameContext& ctx = gameContext();
  const String* file = findComicsFile(levelNumber, ctx.comicsFiles);
  if (!file) return false;
  ctx.nextComicsFile = file;
  ctx.requestedScreen = kScreenComics;
  return true;
}

bool GameApp::startLevel(int32_t levelIndex) {
  GameContext& ctx = gameContext();
  // The negative test comes first because the unsigned cast would turn -1 into a huge index.
  if (levelIndex < 0 || static_cast<uint32_t>(levelIndex) >= ctx.levelFiles.count()) return false;
  ctx.requestedScreen = kScreenLoading;
  ctx.nextLevelFile = &ctx.levelFiles[static_cast<uint32_t>(levelIndex)];
  // Replay, the loading caption and the recording of the result later read the index from here.
  if (profileStore().userCount() > 0) profileStore().currentUser().setCurrentLevel(levelIndex);
  return true;
}

bool GameApp::replayCurrentLevel() {
  if (profileStore().userCount() == 0) return false;
  return startLevel(profileStore().currentUser().currentLevel);
}

// While the main menu is up, its highlighted user may differ from the store's current one.
int32_t GameApp::selectedUserIndex() {
  const GameContext& ctx = gameContext();
  if (ctx.currentScreen == kScreenMainMenu && frontendContext().mainMenu) return frontendContext().mainMenu->selectedUser();
  return profileStore().currentUserIndex();
}

}  // namespace orvu
