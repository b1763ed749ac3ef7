// The level loading screen's entry, steps and drawing.
#include "orvu/app/LevelLoadingScreen.h"

#include "orvu/app/GameApp.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/LoadingScreen.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

constexpr float kLevelShare = 0.9f;  // of the bar while the file loads

}  // namespace

void LevelLoadingScreen::enter(int32_t /*from*/) {
  // The comics and menus are freed before the level is built, so the two sets are not held in
  // memory together.
  app_.destroyComics();
  app_.destroyMetaScreens();
  if (frontendContext().loadingScreen) {
    // Without any user the caption falls back to the first level, index 0.
    int32_t index = profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
    frontendContext().loadingScreen->setCaption(GameApp::loadingCaption(index));
    frontendContext().loadingScreen->setProgress(0.0f);
  }
}

bool LevelLoadingScreen::loadLevelStep(float& progress) {
  GameContext& ctx = gameContext();
  // With no file waiting the step reports a full bar at once, and update goes straight on to the
  // level screen.
  if (!ctx.nextLevelFile) {
    progress = 1.0f;
    return true;
  }
  // Tested ahead of the load, so the interface is made one step after the file is finished, with
  // the bar already drawn at its 0.9 share.
  if (levelContext().level && !levelContext().levelDocument &&
      levelContext().levelProgress >= 1.0f) {
    if (hudContext().contextMenu && hudContext().contextMenu->object)
      hudContext().contextMenu->close();
    if (hudContext().tutorialPointer && hudContext().tutorialPointer->shown)
      hudContext().tutorialPointer->hide();
    app_.createLevelInterface();
    if (hudContext().dropShower) hudContext().dropShower->clear();
    if (hudContext().inGameMenu && hudContext().inGameMenu->isVisible())
      hudContext().inGameMenu->showAtOnce(false);
    progress = 1.0f;
    return true;
  }
  // Made on the first step; later steps continue with the same level, document and progress.
  if (!levelContext().level) {
    levelContext().level = app_.makeLevel();
    levelContext().levelDocument = nullptr;
    levelContext().levelProgress = 0.0f;
  }
  if (!levelContext().level->loadByIterations(ctx.nextLevelFile->c_str(),
                                              &levelContext().levelDocument,
                                              levelContext().levelProgress)) {
    // The half-built level is removed together with its document, so a later attempt starts anew.
    app_.destroyLevel();
    ctx.requestedScreen = kScreenWorldMap;
    return false;
  }
  // Half the file puts the bar at 0.45 and the whole file at 0.9; the value 1.0 is kept for the
  // finished interface, which is what update waits for.
  progress = levelContext().levelProgress * kLevelShare;
  return true;
}

void LevelLoadingScreen::update(float dt, const kavrion::Point& /*cursor*/) {
  GameContext& ctx = gameContext();
  // Steps wait for a clear fade so the bar can be seen moving. The test of the request stops them
  // after a failure or a finish, when this screen is still updated during the fade to black.
  if (ctx.fade && ctx.fade->speed <= 0.0f && ctx.fade->alpha <= ScreenFade::kClear &&
      ctx.requestedScreen == kScreenLoading) {
    // A failed step leaves the bar where the last good one put it until the fade.
    float progress = 0.0f;
    if (loadLevelStep(progress)) {
      if (frontendContext().loadingScreen) frontendContext().loadingScreen->setProgress(progress);
      if (progress >= 1.0f && ctx.requestedScreen == kScreenLoading) {
        // The file has been used; loadLevelStep would take a pointer left here for a load still to
        // be done.
        ctx.nextLevelFile = nullptr;
        ctx.requestedScreen = kScreenLevel;
      }
    }
  }
  // The off-screen point keeps the pointer away from the loading screen.
  if (frontendContext().loadingScreen) frontendContext().loadingScreen->update(dt, kOffScreen);
}

void LevelLoadingScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().loadingScreen) frontendContext().loadingScreen->draw();
}

}  // namespace orvu
