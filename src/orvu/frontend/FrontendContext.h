#pragma once
// The front end's singletons: the windows and banners the game creates at its start,
// the achievements, the cursor, and the meta screens, created together.
#include "kavrion/core/Geometry.h"

namespace kavrion::game {
class SplashShower;
struct CursorState;
}  // namespace kavrion::game

namespace orvu {

class AchievementPopups;
class AchievementsSystem;
class AchievementsWindow;
class ArtefactsWindow;
class Comics;
class CreditsScreen;
class CursorPresenter;
class DialogSystemPresenter;
class GameRequests;
class LoadingScreen;
class MainMenu;
class MessageBoxW;
class PauseBanner;
class SettingsMenu;
class WorldMap;

struct FrontendContext {
  PauseBanner* pauseBanner = nullptr;
  LoadingScreen* loadingScreen = nullptr;
  DialogSystemPresenter* dialogPresenter = nullptr;
  AchievementPopups* achievementPopups = nullptr;
  AchievementsSystem* achievements = nullptr;
  MessageBoxW* messageBox = nullptr;
  SettingsMenu* settingsMenu = nullptr;
  CursorPresenter* cursorPresenter = nullptr;
  kavrion::game::CursorState* cursor = nullptr;

  // The meta screens, created together.
  MainMenu* mainMenu = nullptr;
  WorldMap* worldMap = nullptr;
  AchievementsWindow* achievementsWindow = nullptr;
  ArtefactsWindow* artefactsWindow = nullptr;
  CreditsScreen* credits = nullptr;

  kavrion::game::SplashShower* splash = nullptr;
  Comics* comics = nullptr;
  // The program, while the game runs: the windows ask it for screens and services.
  GameRequests* requests = nullptr;
};

// The process's record.
FrontendContext& frontendContext();

// The cursor record's position in view coordinates; the origin without a cursor.
kavrion::Point cursorViewPosition();

}  // namespace orvu
