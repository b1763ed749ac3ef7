// The screens of the game application: one object per screen state, the change
// between them through the fade, the current one's update and draw, and what
// several screens make and unmake: the meta screens, the comics and the level.
#include "kavrion/core/Log.h"
#include "kavrion/game/CursorState.h"
#include "kavrion/input/Input.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/app/AchievementsScreen.h"
#include "orvu/app/ArtefactsScreen.h"
#include "orvu/app/ComicsScreen.h"
#include "orvu/app/CreditsRollScreen.h"
#include "orvu/app/GameApp.h"
#include "orvu/app/LevelLoadingScreen.h"
#include "orvu/app/LevelScreen.h"
#include "orvu/app/MainMenuScreen.h"
#include "orvu/app/SplashScreen.h"
#include "orvu/app/WorldMapScreen.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/AchievementsWindow.h"
#include "orvu/frontend/ArtefactsWindow.h"
#include "orvu/frontend/Comics.h"
#include "orvu/frontend/CreditsScreen.h"
#include "orvu/frontend/CursorPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/PauseBanner.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/WorldMapHost.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

constexpr float kChangeFadeSpeed = 4.0f;

}  // namespace

// Slots are indexed by screen state, so a new state needs an object here or screen() gives null
// for it.
void GameApp::makeScreens() {
  screens_[kScreenSplash] = std::make_unique<SplashScreen>(*this);
  screens_[kScreenMainMenu] = std::make_unique<MainMenuScreen>(*this);
  screens_[kScreenWorldMap] = std::make_unique<WorldMapScreen>(*this);
  screens_[kScreenAchievements] = std::make_unique<AchievementsScreen>(*this);
  screens_[kScreenArtefacts] = std::make_unique<ArtefactsScreen>(*this);
  screens_[kScreenCredits] = std::make_unique<CreditsRollScreen>(*this);
  screens_[kScreenComics] = std::make_unique<ComicsScreen>(*this);
  screens_[kScreenLoading] = std::make_unique<LevelLoadingScreen>(*this);
  screens_[kScreenLevel] = std::make_unique<LevelScreen>(*this);
}

// Null is an ordinary answer: changeScreen, updateScreen and drawScreen test for it, which lets
// the program begin in kScreenNone with nothing to leave.
Screen* GameApp::screen(int32_t state) const {
  if (state <= kScreenNone || state >= kScreenCount) return nullptr;
  return screens_[state].get();
}

void GameApp::showArtefacts() {
  GameContext& ctx = gameContext();
  ctx.requestedScreen = kScreenArtefacts;
  if (frontendContext().artefactsWindow) frontendContext().artefactsWindow->showAtOnce(true);
}

// Makes the menus' objects afresh, so it can be called whether or not an earlier set exists. The
// cursor is hidden for the duration and comes back with kind 0.
void GameApp::createMetaScreens() {
  if (frontendContext().cursor) frontendContext().cursor->visible = false;
  kavrion::sound::stopAll();
  // The old objects go before the record's pointers are overwritten below; otherwise they would
  // leak.
  destroyLevelInterface();
  destroyMetaScreens();
  frontendContext().mainMenu = new MainMenu();
  frontendContext().worldMap = new WorldMap(WorldMapScreen::host(*this));
  frontendContext().achievementsWindow = new AchievementsWindow(&WorldMapScreen::host(*this));
  frontendContext().artefactsWindow = new ArtefactsWindow(&WorldMapScreen::host(*this));
  frontendContext().credits = new CreditsScreen();
  // This pointer sits in the in-level interface's record, yet it is made and unmade together with
  // the menus here.
  hudContext().tutorialPointer = new TutorialPointer();
  if (frontendContext().cursor) {
    frontendContext().cursor->kind = 0;
    frontendContext().cursor->visible = true;
  }
}

// Deletes in the reverse of the order of creation. Since destroy() clears each pointer, a second
// call finds nulls and does nothing.
void GameApp::destroyMetaScreens() {
  destroy(hudContext().tutorialPointer);
  destroy(frontendContext().credits);
  destroy(frontendContext().artefactsWindow);
  destroy(frontendContext().achievementsWindow);
  destroy(frontendContext().worldMap);
  destroy(frontendContext().mainMenu);
}

void GameApp::destroyComics() {
  delete frontendContext().comics;
  frontendContext().comics = nullptr;
}

void GameApp::destroyLevel() {
  // A load left between its steps still holds its parsed document.
  if (levelContext().level) levelContext().level->releaseLoadDocument(&levelContext().levelDocument);
  // The document had to be released first, because that is done through a method of the level
  // deleted here.
  destroy(levelContext().level);
  // With no document and zero progress, the next load starts from its beginning and cannot be
  // mistaken for a finished one by loadLevelStep.
  levelContext().levelDocument = nullptr;
  levelContext().levelProgress = 0.0f;
}

// Carries out a requested change over several calls: the first starts the fade to black, later
// ones wait, and the one that finds full black swaps the screens and fades in. Without a fade
// object no change takes place.
void GameApp::changeScreen() {
  GameContext& ctx = gameContext();
  if (!ctx.fade) return;
  if (ctx.currentScreen == ctx.requestedScreen) {
    // What the screen drew while it faded in is what it shows: the rest (the
    // screen before's pictures, the windows that are not open) is decoded again
    // when it is next drawn.
    if (textureTrimPending_ && ctx.fade->speed <= 0.0f && ctx.fade->alpha <= ScreenFade::kClear) {
      textureTrimPending_ = false;
      const uint32_t released = kavrion::video::releaseTexturesUnusedSinceMark();
      kavrion::log("%s: %u textures left the device", "orvu::GameApp::changeScreen", released);
    }
    return;
  }
  // A speed of zero or less means the fade is at rest or still clearing. Either way it is turned
  // towards black from its present alpha, and the swap is left to a later call.
  if (ctx.fade->speed <= 0.0f) {
    ctx.fade->speed = kChangeFadeSpeed;
    return;
  }
  // Leaving and entering can delete and build whole sets of objects, so they wait until nothing of
  // it can be seen.
  if (ctx.fade->alpha < ScreenFade::kBlack) return;
  // Both states are copied because leave and enter may write a new request. That request is then
  // seen as a difference from currentScreen on the next call and gets a change of its own.
  const int32_t from = ctx.currentScreen;
  const int32_t to = ctx.requestedScreen;
  // The old screen leaves before the next one enters, and currentScreen still names the old one
  // during both calls.
  if (Screen* old = screen(from)) old->leave(to);
  if (Screen* next = screen(to)) next->enter(from);
  ctx.currentScreen = to;
  ctx.fade->fadeIn(kScreenFadeSeconds);
  // Marking after the entry means that textures used from here on count as in use. The trim above
  // waits for the fade-in to end, giving the new screen time to draw what it needs.
  kavrion::video::markTextureUse();
  textureTrimPending_ = true;
  kavrion::log("%s: screen %d", "orvu::GameApp::changeScreen", to);
}

void GameApp::updateCursorState(float dt) {
  GameContext& ctx = gameContext();
  if (!frontendContext().cursor) return;
  if (const kavrion::input::Pointer* pointer = kavrion::input::getPointer()) {
    frontendContext().cursor->x = pointer->x;
    frontendContext().cursor->y = pointer->y;
    // A pointer outside the window hides the cursor but leaves its kind alone. When there is no
    // pointer at all, position, visibility and kind keep their last values.
    frontendContext().cursor->visible = pointer->inside;
    if (pointer->inside) {
      // The kind is reset first so that a level's cursor does not linger on the other screens.
      frontendContext().cursor->kind = 0;
      if (ctx.currentScreen == kScreenLevel) frontendContext().cursor->kind = levelCursorKind(cursorViewPosition());
    }
  }
  kavrion::game::updateCursor(*frontendContext().cursor, dt);
}

void GameApp::updateScreen(float dt) {
  updateCursorState(dt);
  handleAltEnter();
  const kavrion::Point cursor = cursorViewPosition();
  // The screen may request another one here, but it stays current until changeScreen swaps it.
  if (Screen* current = screen(gameContext().currentScreen)) current->update(dt, cursor);
  profileStore().saveProfiles(false);
}

void GameApp::drawScreen() {
  GameContext& ctx = gameContext();
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // Later draws cover earlier ones: the fade darkens the screen and the pause banner, while the
  // cursor lies above the fade and stays visible even at full black.
  if (Screen* current = screen(ctx.currentScreen)) current->draw(*renderer);
  if (frontendContext().pauseBanner) frontendContext().pauseBanner->draw();
  if (ctx.fade) hud::drawScreenFade(*ctx.fade);
  if (frontendContext().cursorPresenter) frontendContext().cursorPresenter->draw(*renderer);
}

}  // namespace orvu
