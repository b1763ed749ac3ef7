// The screens of the game application: requests, the change through the fade,
// each screen's update and draw, and the level loaded in steps.
#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/SplashShower.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/Input.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/os/Os.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/frontend/AchievementsWindow.h"
#include "orvu/frontend/Caption.h"
#include "orvu/frontend/ArtefactsWindow.h"
#include "orvu/frontend/Comics.h"
#include "orvu/frontend/CreditsScreen.h"
#include "orvu/frontend/CursorPresenter.h"
#include "orvu/frontend/LoadingScreen.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/PauseBanner.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/level/Level.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/hud/TutorialPointer.h"

namespace orvu {
namespace {

using kavrion::String;

constexpr kavrion::Point kOffScreen = {-2147483647 - 1, -2147483647 - 1};
constexpr float kChangeFadeSpeed = 4.0f;
constexpr float kLevelShare = 0.9f;  // of the bar while the file loads

bool isMetaScreen(int32_t screen) { return screen >= kScreenSplash && screen <= kScreenCredits; }

}  // namespace

void GameApp::showArtefacts() {
  GameContext& ctx = gameContext();
  ctx.requestedScreen = kScreenArtefacts;
  if (ctx.artefactsWindow && profileStore().userCount() > 0) {
    ctx.artefactsWindow->refresh(profileStore().currentUser().artefactCount());
  }
}

void GameApp::createMetaScreens() {
  GameContext& ctx = gameContext();
  if (ctx.cursor) ctx.cursor->visible = false;
  kavrion::sound::stopAll();
  destroyLevelInterface();
  destroyMetaScreens();
  ctx.mainMenu = new MainMenu();
  ctx.worldMap = new WorldMap();
  ctx.achievementsWindow = new AchievementsWindow();
  ctx.artefactsWindow = new ArtefactsWindow();
  ctx.credits = new CreditsScreen();
  ctx.tutorialPointer = new TutorialPointer();
  if (ctx.cursor) {
    ctx.cursor->kind = 0;
    ctx.cursor->visible = true;
  }
}

void GameApp::destroyMetaScreens() {
  GameContext& ctx = gameContext();
  destroy(ctx.tutorialPointer);
  destroy(ctx.credits);
  destroy(ctx.artefactsWindow);
  destroy(ctx.achievementsWindow);
  destroy(ctx.worldMap);
  destroy(ctx.mainMenu);
}

void GameApp::createComics() {
  GameContext& ctx = gameContext();
  if (!ctx.nextComicsFile) return;
  ctx.comics = new Comics();
  if (!ctx.comics->load(ctx.nextComicsFile->c_str())) {
    destroyComics();
    ctx.requestedScreen = kScreenWorldMap;
  }
}

void GameApp::destroyComics() {
  delete gameContext().comics;
  gameContext().comics = nullptr;
}

void GameApp::destroyLevel() {
  GameContext& ctx = gameContext();
  // A load left between its steps still holds its parsed document.
  if (ctx.level) ctx.level->releaseLoadDocument(&ctx.levelDocument);
  destroy(ctx.level);
  ctx.levelDocument = nullptr;
  ctx.levelProgress = 0.0f;
}

void GameApp::changeScreen() {
  GameContext& ctx = gameContext();
  if (ctx.currentScreen == ctx.requestedScreen || !ctx.fade) return;
  if (ctx.fade->speed <= 0.0f) {
    ctx.fade->speed = kChangeFadeSpeed;
    return;
  }
  if (ctx.fade->alpha < ScreenFade::kBlack) return;
  int32_t from = ctx.currentScreen;
  int32_t to = ctx.requestedScreen;
  if (from == kScreenSplash) {
    destroy(ctx.splash);
  }
  if (from == kScreenLevel) destroyLevel();
  switch (to) {
    case kScreenSplash:
      delete ctx.splash;
      ctx.splash = new kavrion::game::SplashShower();
      createMetaScreens();
      break;
    case kScreenMainMenu:
    case kScreenWorldMap:
    case kScreenAchievements:
    case kScreenArtefacts:
    case kScreenCredits:
      if (!isMetaScreen(from)) {
        destroyLevelInterface();
        destroyLevel();
        destroyComics();
        createMetaScreens();
      }
      if (to == kScreenMainMenu && hasNoNamedUser() && profileStore().userCount() > 0) {
        String account;
        if (kavrion::os::getUserName(account)) profileStore().userAt(0).setName(account.c_str());
        ctx.mainMenu->showNewUser();
      }
      if (to == kScreenWorldMap) ctx.worldMap->open();
      if (to == kScreenAchievements) {
        ctx.achievementsWindow->refresh(from == kScreenWorldMap  ? AchievementsWindow::kToWorldMap
                                        : from == kScreenMainMenu ? AchievementsWindow::kToMainMenu
                                                                  : AchievementsWindow::kKeep);
      }
      if (to == kScreenArtefacts && profileStore().userCount() > 0) {
        ctx.artefactsWindow->refresh(profileStore().currentUser().artefactCount());
      }
      if (to == kScreenCredits) ctx.credits->open();
      if (to != kScreenMainMenu) ctx.mainMenu->playMusic();
      break;
    case kScreenComics:
      destroyLevelInterface();
      destroyLevel();
      destroyMetaScreens();
      createComics();
      if (ctx.comics) ctx.comics->start();
      break;
    case kScreenLoading:
      destroyComics();
      destroyMetaScreens();
      if (ctx.loadingScreen) {
        int32_t index = profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
        ctx.loadingScreen->setCaption(loadingCaption(index));
        ctx.loadingScreen->setProgress(0.0f);
      }
      break;
    case kScreenLevel:
      // The pointer aims at nothing of an earlier level or of the map.
      if (ctx.tutorialPointer) {
        ctx.tutorialPointer->object = nullptr;
        ctx.tutorialPointer->drop = nullptr;
      }
      if (ctx.level) {
        ctx.level->bannerFade = -1.0f;
        ctx.level->situations.pointer = ctx.tutorialPointer;
        ctx.level->startPlay();
      }
      break;
    default:
      break;
  }
  ctx.currentScreen = to;
  ctx.fade->fadeIn(kScreenFadeSeconds);
  kavrion::log("%s: screen %d", "orvu::GameApp::changeScreen", to);
}

float GameApp::loadLevelStep() {
  GameContext& ctx = gameContext();
  if (!ctx.nextLevelFile) return 1.0f;
  if (ctx.level && !ctx.levelDocument && ctx.levelProgress >= 1.0f) {
    if (ctx.contextMenu && ctx.contextMenu->object) ctx.contextMenu->close();
    if (ctx.tutorialPointer && ctx.tutorialPointer->shown) ctx.tutorialPointer->hide();
    createLevelInterface();
    if (ctx.dropShower) ctx.dropShower->clear();
    if (ctx.inGameMenu) ctx.inGameMenu->showAtOnce(false);
    return 1.0f;
  }
  if (!ctx.level) {
    ctx.level = ctx.makeLevel ? ctx.makeLevel() : new Level();
    ctx.levelDocument = nullptr;
    ctx.levelProgress = 0.0f;
  }
  if (!ctx.level->loadByIterations(ctx.nextLevelFile->c_str(), &ctx.levelDocument,
                                   ctx.levelProgress)) {
    destroyLevel();
    ctx.requestedScreen = kScreenWorldMap;
  }
  return ctx.levelProgress * kLevelShare;
}

void GameApp::updateCursorState(float dt) {
  GameContext& ctx = gameContext();
  if (!ctx.cursor) return;
  if (const kavrion::input::Pointer* pointer = kavrion::input::getPointer()) {
    ctx.cursor->x = pointer->x;
    ctx.cursor->y = pointer->y;
    ctx.cursor->visible = pointer->inside;
    if (pointer->inside) {
      ctx.cursor->kind = 0;
      if (ctx.currentScreen == kScreenLevel) ctx.cursor->kind = levelCursorKind(cursorViewPosition());
    }
  }
  kavrion::game::updateCursor(*ctx.cursor, dt);
}

void GameApp::updateScreen(float dt) {
  GameContext& ctx = gameContext();
  updateCursorState(dt);
  handleAltEnter();
  kavrion::Point cursor = cursorViewPosition();
  switch (ctx.currentScreen) {
    case kScreenSplash:
      if (ctx.splash) {
        ctx.splash->update(dt);
        if (ctx.splash->isFinished()) ctx.requestedScreen = kScreenMainMenu;
      }
      break;
    case kScreenMainMenu:
      if (!ctx.mainMenu) break;
      if (kavrion::moregames::isShown()) ctx.mainMenu->update(dt, kOffScreen);
      if (ctx.messageBox && ctx.messageBox->isVisible()) {
        ctx.messageBox->update(dt, cursor);
        ctx.mainMenu->update(dt, kOffScreen);
      } else if (ctx.settingsMenu && ctx.settingsMenu->isVisible()) {
        ctx.settingsMenu->update(dt, cursor);
        ctx.mainMenu->update(dt, kOffScreen);
      } else {
        ctx.mainMenu->update(dt, cursor);
      }
      if (ctx.mainMenu->startRequested) {
        ctx.mainMenu->startRequested = false;
        startLevel(0);
      }
      break;
    case kScreenWorldMap:
      if (ctx.dialogs) ctx.dialogs->update(dt);
      if (ctx.achievementPopups) ctx.achievementPopups->update(dt);
      if (ctx.achievements) ctx.achievements->update(dt);
      if (ctx.worldMap) ctx.worldMap->update(dt, cursor);
      break;
    case kScreenAchievements:
      if (ctx.achievementsWindow) ctx.achievementsWindow->update(dt, cursor);
      break;
    case kScreenArtefacts:
      if (ctx.artefactsWindow) ctx.artefactsWindow->update(dt, cursor);
      break;
    case kScreenCredits:
      if (ctx.credits) ctx.credits->update(dt, cursor);
      break;
    case kScreenComics:
      // A comics that failed to load is gone; the world map follows.
      if (ctx.comics) {
        ctx.comics->update(dt);
        if (ctx.comics->finished) ctx.requestedScreen = kScreenWorldMap;
      }
      break;
    case kScreenLoading:
      if (ctx.fade && ctx.fade->speed <= 0.0f && ctx.fade->alpha <= ScreenFade::kClear &&
          ctx.requestedScreen == kScreenLoading) {
        float progress = loadLevelStep();
        if (ctx.loadingScreen) ctx.loadingScreen->setProgress(progress);
        if (progress >= 1.0f && ctx.requestedScreen == kScreenLoading) {
          ctx.nextLevelFile = nullptr;
          ctx.requestedScreen = kScreenLevel;
        }
      }
      if (ctx.loadingScreen) ctx.loadingScreen->update(dt, kOffScreen);
      break;
    case kScreenLevel:
      updateLevelScreen(dt, cursor);
      break;
    default:
      break;
  }
  profileStore().saveProfiles(false);
}

void GameApp::drawScreen() {
  GameContext& ctx = gameContext();
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  switch (ctx.currentScreen) {
    case kScreenSplash:
      if (ctx.splash) ctx.splash->drawCurrent(*renderer);
      break;
    case kScreenMainMenu:
      if (ctx.mainMenu) {
        if (profileStore().userCount() > 0) {
          String line(kavrion::localization::getString("menu_player"));
          line.arg(profileStore().currentUser().utf8Name());
          ctx.mainMenu->setUserName(line);
        }
        ctx.mainMenu->draw(*renderer);
      }
      if (ctx.settingsMenu) ctx.settingsMenu->draw();
      if (ctx.messageBox) ctx.messageBox->draw();
      kavrion::moregames::draw(*renderer);
      break;
    case kScreenWorldMap:
      if (ctx.worldMap) ctx.worldMap->draw();
      if (ctx.tooltip) ctx.tooltip->draw();
      if (ctx.dialogs && ctx.dialogs->presenter) ctx.dialogs->draw();
      if (ctx.achievementPopups) ctx.achievementPopups->draw();
      break;
    case kScreenAchievements:
      if (ctx.achievementsWindow) ctx.achievementsWindow->draw();
      if (ctx.tooltip) ctx.tooltip->draw();
      break;
    case kScreenArtefacts:
      if (ctx.artefactsWindow) ctx.artefactsWindow->draw();
      if (ctx.tooltip) ctx.tooltip->draw();
      break;
    case kScreenCredits:
      if (ctx.credits) ctx.credits->draw();
      break;
    case kScreenComics:
      if (ctx.comics) {
        kavrion::Point origin = ctx.comics->viewOrigin();
        renderer->setOffset(origin.x, origin.y);
        ctx.comics->draw();
        renderer->setOffset(0, 0);
      }
      break;
    case kScreenLoading:
      if (ctx.loadingScreen) ctx.loadingScreen->draw();
      break;
    case kScreenLevel:
      drawLevelScreen();
      break;
    default:
      break;
  }
  if (ctx.pauseBanner) ctx.pauseBanner->draw();
  if (ctx.fade) hud::drawScreenFade(*ctx.fade);
  if (ctx.cursorPresenter) ctx.cursorPresenter->draw(*renderer);
}

}  // namespace orvu
