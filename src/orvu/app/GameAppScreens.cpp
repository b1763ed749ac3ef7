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
#include "orvu/data/ProfileStore.h"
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
#include "orvu/frontend/FrontendContext.h"
#include "orvu/hud/HudContext.h"
#include "orvu/level/LevelContext.h"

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
  if (frontendContext().artefactsWindow && profileStore().userCount() > 0) {
    frontendContext().artefactsWindow->refresh(profileStore().currentUser().artefactCount());
  }
}

void GameApp::createMetaScreens() {
  if (frontendContext().cursor) frontendContext().cursor->visible = false;
  kavrion::sound::stopAll();
  destroyLevelInterface();
  destroyMetaScreens();
  frontendContext().mainMenu = new MainMenu();
  frontendContext().worldMap = new WorldMap();
  frontendContext().achievementsWindow = new AchievementsWindow();
  frontendContext().artefactsWindow = new ArtefactsWindow();
  frontendContext().credits = new CreditsScreen();
  hudContext().tutorialPointer = new TutorialPointer();
  if (frontendContext().cursor) {
    frontendContext().cursor->kind = 0;
    frontendContext().cursor->visible = true;
  }
}

void GameApp::destroyMetaScreens() {
  destroy(hudContext().tutorialPointer);
  destroy(frontendContext().credits);
  destroy(frontendContext().artefactsWindow);
  destroy(frontendContext().achievementsWindow);
  destroy(frontendContext().worldMap);
  destroy(frontendContext().mainMenu);
}

void GameApp::createComics() {
  GameContext& ctx = gameContext();
  if (!ctx.nextComicsFile) return;
  frontendContext().comics = new Comics();
  if (!frontendContext().comics->load(ctx.nextComicsFile->c_str())) {
    destroyComics();
    ctx.requestedScreen = kScreenWorldMap;
  }
}

void GameApp::destroyComics() {
  delete frontendContext().comics;
  frontendContext().comics = nullptr;
}

void GameApp::destroyLevel() {
  // A load left between its steps still holds its parsed document.
  if (levelContext().level) levelContext().level->releaseLoadDocument(&levelContext().levelDocument);
  destroy(levelContext().level);
  levelContext().levelDocument = nullptr;
  levelContext().levelProgress = 0.0f;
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
    destroy(frontendContext().splash);
  }
  if (from == kScreenLevel) destroyLevel();
  switch (to) {
    case kScreenSplash:
      delete frontendContext().splash;
      frontendContext().splash = new kavrion::game::SplashShower();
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
      if (to == kScreenMainMenu && profileStore().hasNoNamedUser() && profileStore().userCount() > 0) {
        String account;
        if (kavrion::os::getUserName(account)) profileStore().userAt(0).setName(account.c_str());
        frontendContext().mainMenu->showNewUser();
      }
      if (to == kScreenWorldMap) frontendContext().worldMap->open();
      if (to == kScreenAchievements) {
        frontendContext().achievementsWindow->refresh(from == kScreenWorldMap  ? AchievementsWindow::kToWorldMap
                                        : from == kScreenMainMenu ? AchievementsWindow::kToMainMenu
                                                                  : AchievementsWindow::kKeep);
      }
      if (to == kScreenArtefacts && profileStore().userCount() > 0) {
        frontendContext().artefactsWindow->refresh(profileStore().currentUser().artefactCount());
      }
      if (to == kScreenCredits) frontendContext().credits->open();
      if (to != kScreenMainMenu) frontendContext().mainMenu->playMusic();
      break;
    case kScreenComics:
      destroyLevelInterface();
      destroyLevel();
      destroyMetaScreens();
      createComics();
      if (frontendContext().comics) frontendContext().comics->start();
      break;
    case kScreenLoading:
      destroyComics();
      destroyMetaScreens();
      if (frontendContext().loadingScreen) {
        int32_t index = profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
        frontendContext().loadingScreen->setCaption(loadingCaption(index));
        frontendContext().loadingScreen->setProgress(0.0f);
      }
      break;
    case kScreenLevel:
      // The pointer aims at nothing of an earlier level or of the map.
      if (hudContext().tutorialPointer) {
        hudContext().tutorialPointer->object = nullptr;
        hudContext().tutorialPointer->drop = nullptr;
      }
      if (levelContext().level) {
        levelContext().level->bannerFade = -1.0f;
        levelContext().level->situations.pointer = hudContext().tutorialPointer;
        levelContext().level->startPlay();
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
  if (levelContext().level && !levelContext().levelDocument && levelContext().levelProgress >= 1.0f) {
    if (hudContext().contextMenu && hudContext().contextMenu->object) hudContext().contextMenu->close();
    if (hudContext().tutorialPointer && hudContext().tutorialPointer->shown) hudContext().tutorialPointer->hide();
    createLevelInterface();
    if (hudContext().dropShower) hudContext().dropShower->clear();
    if (hudContext().inGameMenu) hudContext().inGameMenu->showAtOnce(false);
    return 1.0f;
  }
  if (!levelContext().level) {
    levelContext().level = makeLevel();
    levelContext().levelDocument = nullptr;
    levelContext().levelProgress = 0.0f;
  }
  if (!levelContext().level->loadByIterations(ctx.nextLevelFile->c_str(), &levelContext().levelDocument,
                                   levelContext().levelProgress)) {
    destroyLevel();
    ctx.requestedScreen = kScreenWorldMap;
  }
  return levelContext().levelProgress * kLevelShare;
}

void GameApp::updateCursorState(float dt) {
  GameContext& ctx = gameContext();
  if (!frontendContext().cursor) return;
  if (const kavrion::input::Pointer* pointer = kavrion::input::getPointer()) {
    frontendContext().cursor->x = pointer->x;
    frontendContext().cursor->y = pointer->y;
    frontendContext().cursor->visible = pointer->inside;
    if (pointer->inside) {
      frontendContext().cursor->kind = 0;
      if (ctx.currentScreen == kScreenLevel) frontendContext().cursor->kind = levelCursorKind(cursorViewPosition());
    }
  }
  kavrion::game::updateCursor(*frontendContext().cursor, dt);
}

void GameApp::updateScreen(float dt) {
  GameContext& ctx = gameContext();
  updateCursorState(dt);
  handleAltEnter();
  kavrion::Point cursor = cursorViewPosition();
  switch (ctx.currentScreen) {
    case kScreenSplash:
      if (frontendContext().splash) {
        frontendContext().splash->update(dt);
        if (frontendContext().splash->isFinished()) ctx.requestedScreen = kScreenMainMenu;
      }
      break;
    case kScreenMainMenu:
      if (!frontendContext().mainMenu) break;
      if (kavrion::moregames::isShown()) frontendContext().mainMenu->update(dt, kOffScreen);
      if (frontendContext().messageBox && frontendContext().messageBox->isVisible()) {
        frontendContext().messageBox->update(dt, cursor);
        frontendContext().mainMenu->update(dt, kOffScreen);
      } else if (frontendContext().settingsMenu && frontendContext().settingsMenu->isVisible()) {
        frontendContext().settingsMenu->update(dt, cursor);
        frontendContext().mainMenu->update(dt, kOffScreen);
      } else {
        frontendContext().mainMenu->update(dt, cursor);
      }
      if (frontendContext().mainMenu->startRequested) {
        frontendContext().mainMenu->startRequested = false;
        startLevel(0);
      }
      break;
    case kScreenWorldMap:
      if (levelContext().dialogs) levelContext().dialogs->update(dt);
      if (frontendContext().achievementPopups) frontendContext().achievementPopups->update(dt);
      if (frontendContext().achievements) frontendContext().achievements->update(dt);
      if (frontendContext().worldMap) frontendContext().worldMap->update(dt, cursor);
      break;
    case kScreenAchievements:
      if (frontendContext().achievementsWindow) frontendContext().achievementsWindow->update(dt, cursor);
      break;
    case kScreenArtefacts:
      if (frontendContext().artefactsWindow) frontendContext().artefactsWindow->update(dt, cursor);
      break;
    case kScreenCredits:
      if (frontendContext().credits) frontendContext().credits->update(dt, cursor);
      break;
    case kScreenComics:
      // A comics that failed to load is gone; the world map follows.
      if (frontendContext().comics) {
        frontendContext().comics->update(dt);
        if (frontendContext().comics->finished) ctx.requestedScreen = kScreenWorldMap;
      }
      break;
    case kScreenLoading:
      if (ctx.fade && ctx.fade->speed <= 0.0f && ctx.fade->alpha <= ScreenFade::kClear &&
          ctx.requestedScreen == kScreenLoading) {
        float progress = loadLevelStep();
        if (frontendContext().loadingScreen) frontendContext().loadingScreen->setProgress(progress);
        if (progress >= 1.0f && ctx.requestedScreen == kScreenLoading) {
          ctx.nextLevelFile = nullptr;
          ctx.requestedScreen = kScreenLevel;
        }
      }
      if (frontendContext().loadingScreen) frontendContext().loadingScreen->update(dt, kOffScreen);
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
      if (frontendContext().splash) frontendContext().splash->drawCurrent(*renderer);
      break;
    case kScreenMainMenu:
      if (frontendContext().mainMenu) {
        if (profileStore().userCount() > 0) {
          String line(kavrion::localization::getString("menu_player"));
          line.arg(profileStore().currentUser().utf8Name());
          frontendContext().mainMenu->setUserName(line);
        }
        frontendContext().mainMenu->draw(*renderer);
      }
      if (frontendContext().settingsMenu) frontendContext().settingsMenu->draw();
      if (frontendContext().messageBox) frontendContext().messageBox->draw();
      kavrion::moregames::draw(*renderer);
      break;
    case kScreenWorldMap:
      if (frontendContext().worldMap) frontendContext().worldMap->draw();
      if (hudContext().tooltip) hudContext().tooltip->draw();
      if (levelContext().dialogs && levelContext().dialogs->presenter) levelContext().dialogs->draw();
      if (frontendContext().achievementPopups) frontendContext().achievementPopups->draw();
      break;
    case kScreenAchievements:
      if (frontendContext().achievementsWindow) frontendContext().achievementsWindow->draw();
      if (hudContext().tooltip) hudContext().tooltip->draw();
      break;
    case kScreenArtefacts:
      if (frontendContext().artefactsWindow) frontendContext().artefactsWindow->draw();
      if (hudContext().tooltip) hudContext().tooltip->draw();
      break;
    case kScreenCredits:
      if (frontendContext().credits) frontendContext().credits->draw();
      break;
    case kScreenComics:
      if (frontendContext().comics) {
        kavrion::Point origin = frontendContext().comics->viewOrigin();
        renderer->setOffset(origin.x, origin.y);
        frontendContext().comics->draw();
        renderer->setOffset(0, 0);
      }
      break;
    case kScreenLoading:
      if (frontendContext().loadingScreen) frontendContext().loadingScreen->draw();
      break;
    case kScreenLevel:
      drawLevelScreen();
      break;
    default:
      break;
  }
  if (frontendContext().pauseBanner) frontendContext().pauseBanner->draw();
  if (ctx.fade) hud::drawScreenFade(*ctx.fade);
  if (frontendContext().cursorPresenter) frontendContext().cursorPresenter->draw(*renderer);
}

}  // namespace orvu
