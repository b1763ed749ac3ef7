#pragma once
// The game's one global record: the main window, the screens and what each owns,
// the singletons of the frame, the level and comics file lists and the users.
#include <cstdint>
#include <vector>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/String.h"
#include "kavrion/game/CursorState.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/ScreenState.h"

namespace kavrion::game {
class SplashShower;
class Window;
}  // namespace kavrion::game
namespace kavrion::game::strategy {
struct DialogSystem;
}

namespace orvu {

class AchievementPopups;
class AchievementsSystem;
class AchievementsWindow;
class ArtefactsWindow;
class Comics;
class CreditsScreen;
class CursorPresenter;
class DialogSystemPresenter;
class DropVolumeShower;
class FireworksShow;
class InGameMenu;
class Level;
class LevelCompleteBanner;
class LevelNewArtefactWindow;
class LevelStartBanner;
class LevelStatisticsWindow;
class LoadingScreen;
class MainBar;
class MainMenu;
class MessageBoxW;
class ObjectContextMenu;
class PauseBanner;
class PendingActionMark;
class SelectionMarker;
class TaskPanel;
class SettingsMenu;
class Tooltip;
class TutorialPointer;
class WorldMap;

struct GameContext {
  static constexpr uint32_t kMaxFiles = 128;

  kavrion::game::Window* mainWindow = nullptr;
  kavrion::String usersFolder;
  bool running = false;
  int32_t currentScreen = kScreenNone;
  int32_t requestedScreen = kScreenNone;
  ScreenFade* fade = nullptr;

  PauseBanner* pauseBanner = nullptr;
  LoadingScreen* loadingScreen = nullptr;
  kavrion::game::strategy::DialogSystem* dialogs = nullptr;
  DialogSystemPresenter* dialogPresenter = nullptr;
  AchievementPopups* achievementPopups = nullptr;
  AchievementsSystem* achievements = nullptr;
  MessageBoxW* messageBox = nullptr;
  SettingsMenu* settingsMenu = nullptr;
  Tooltip* tooltip = nullptr;
  FireworksShow* fireworks = nullptr;
  CursorPresenter* cursorPresenter = nullptr;
  kavrion::game::CursorState* cursor = nullptr;

  // The meta screens, created together.
  MainMenu* mainMenu = nullptr;
  WorldMap* worldMap = nullptr;
  AchievementsWindow* achievementsWindow = nullptr;
  ArtefactsWindow* artefactsWindow = nullptr;
  CreditsScreen* credits = nullptr;
  // With the meta screens, and by the level interface when missing.
  TutorialPointer* tutorialPointer = nullptr;
  // The level interface's menu; the level screen creates it.
  InGameMenu* inGameMenu = nullptr;

  // The level interface, created when a level has loaded and deleted when the
  // meta screens come back.
  MainBar* mainBar = nullptr;
  TaskPanel* taskPanel = nullptr;
  SelectionMarker* selectionMarker = nullptr;
  PendingActionMark* pendingActionMark = nullptr;
  ObjectContextMenu* contextMenu = nullptr;
  DropVolumeShower* dropShower = nullptr;
  LevelStartBanner* startBanner = nullptr;
  LevelCompleteBanner* completeBanner = nullptr;
  LevelStatisticsWindow* statisticsWindow = nullptr;
  LevelNewArtefactWindow* newArtefactWindow = nullptr;

  kavrion::game::SplashShower* splash = nullptr;
  Comics* comics = nullptr;
  Level* level = nullptr;
  // The loader's parsed document between steps, and its progress.
  void* levelDocument = nullptr;
  float levelProgress = 0.0f;

  kavrion::FixedArray<kavrion::String, kMaxFiles> levelFiles;
  kavrion::FixedArray<kavrion::String, kMaxFiles> comicsFiles;
  const kavrion::String* nextLevelFile = nullptr;
  const kavrion::String* nextComicsFile = nullptr;

  // Makes the level a loading screen fills; tests put their own loaders here.
  Level* (*makeLevel)() = nullptr;
  // The application's applySettings, for the settings menu.
  void (*applySettings)() = nullptr;
  // Told each game singleton's name after it is created and before it is
  // destroyed; tests check the order here.
  void (*lifecycleProbe)(const char* singleton, bool created) = nullptr;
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
