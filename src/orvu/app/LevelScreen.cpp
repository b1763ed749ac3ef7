// The level screen's entry, frame behind the modal windows, draw order around
// the level's passes, and exit.
#include "orvu/app/LevelScreen.h"

#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/app/GameApp.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/hud/LevelBanners.h"
#include "orvu/hud/LevelEndWindows.h"
#include "orvu/hud/LevelInputRoute.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/PendingActionMark.h"
#include "orvu/hud/SelectionMarker.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

namespace keyboard = kavrion::input::keyboard;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;

constexpr uint32_t kLevelPassesGround = 15;
constexpr uint32_t kLevelPassesObjects = 112;

// Takes the event when present.
bool takeKey(uint32_t code) {
  if (!keyboard::hasEvent(code)) return false;
  keyboard::takeEvent(code);
  return true;
}
bool takeMouse(uint32_t code) {
  if (!mouse::hasEvent(code)) return false;
  mouse::takeEvent(code);
  return true;
}
bool takePad(uint32_t code) {
  if (!gamepad::hasEvent(code)) return false;
  gamepad::takeEvent(code);
  return true;
}

}  // namespace

void LevelScreen::enter(int32_t /*from*/) {
  // The pointer aims at nothing of an earlier level or of the map.
  if (hudContext().tutorialPointer) hudContext().tutorialPointer->reset();
  if (levelContext().level) {
    levelContext().level->bannerFade = -1.0f;
    // The level borrows the pointer, which the interface's record keeps. It is handed over before
    // startPlay so that it is in place when play begins.
    levelContext().level->situations.pointer = hudContext().tutorialPointer;
    levelContext().level->startPlay();
  }
}

void LevelScreen::update(float dt, const kavrion::Point& cursor) {
  GameContext& ctx = gameContext();
  // A modal window advances alone: no interface, clock or rule moves under it.
  if (InGameMenu::updateTopmost(dt, cursor)) return;
  Level* level = levelContext().level;
  if (levelContext().dialogs) levelContext().dialogs->update(dt);
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->update(dt);
  const bool dialog = Level::isDialogShown();
  // A copy of the state as the frame begins, used for the banners; the level steps further down
  // may change the real one. With no level it reads as loading.
  const int32_t state = level ? level->state : kLevelLoading;
  updateStartBanner(hudContext().startBanner, dt, state, dialog);
  if (hudContext().mainBar) hudContext().mainBar->updateFromLevel(dt, cursor);
  if (hudContext().taskPanel) hudContext().taskPanel->update(dt);
  if (hudContext().selectionMarker && level) {
    hudContext().selectionMarker->update(level->hoveredObject, level->hoverColour, dt);
  }
  if (hudContext().contextMenu) hudContext().contextMenu->update(dt, cursor);
  if (hudContext().tutorialPointer) hudContext().tutorialPointer->update(dt);
  if (hudContext().dropShower) hudContext().dropShower->update(dt);
  if (level && state == kLevelCompleted && hudContext().completeBanner) {
    // Each input is taken into its own variable before they are combined. Written as one
    // condition, the first hit would skip the other calls and leave their events for someone else.
    const bool enter = takeKey(keyboard::kKeyEnterReleased);
    const bool click = takeMouse(mouse::kReleased);
    const bool pad = gamepad::hasEvent(0) || gamepad::hasEvent(7);
    // Both events are taken even if one alone was present, since takePad ignores a missing one.
    if (pad) {
      takePad(0);
      takePad(7);
    }
    // The level holds the fade value and the banner works on a copy: it is copied in, advanced by
    // skip and update, then copied back.
    hudContext().completeBanner->fade = level->bannerFade;
    if (enter || click || pad) hudContext().completeBanner->skip();
    hudContext().completeBanner->update(dt);
    level->bannerFade = hudContext().completeBanner->fade;
  }
  if (hudContext().statisticsWindow) hudContext().statisticsWindow->updateFromLevel(dt, cursor);
  if (hudContext().newArtefactWindow) hudContext().newArtefactWindow->updateFromLevel(dt, cursor);
  GameApp::updateHoverTooltip(dt, cursor);
  // The interface above copes without a level; everything below needs one.
  if (!level) return;
  // The level's frame with the pointer offered to the interface first.
  level->updateBeforePointer(dt);
  // With a route, the interface gets the pointer before the level does, so a click on a panel need
  // not also act on the ground beneath. Without one the level takes the pointer directly.
  if (hudContext().levelRoute) {
    hudContext().levelRoute->updatePointer(*level, dt, cursor);
  } else {
    level->updatePointerInput(dt, cursor);
  }
  level->updateAfterPointer(dt);
  // Cleared before updateWorld runs, so events added by that call are not lost to this clear in
  // the same frame.
  levelEvents().clear();
  if (frontendContext().achievements) frontendContext().achievements->update(dt);
  // Reads the live state, not the earlier copy, because the steps just above may have ended the
  // level. The world stands still while the level waits or is done.
  if (level->state != kLevelWaiting && level->state != kLevelDone) level->updateWorld(dt);
  if (hudContext().fireworks) {
    hudContext().fireworks->setActive(level->fireworksActive);
    hudContext().fireworks->update(dt);
  }
  if (hudContext().inGameMenu) hudContext().inGameMenu->openOnRequest();
  // The request is part of the test so that the result is recorded once. The block always ends by
  // requesting another screen, while this one goes on being updated until the fade reaches black.
  if (ctx.requestedScreen == kScreenLevel && level->state == kLevelDone) {
    const int32_t index = profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
    if (profileStore().userCount() > 0) {
      profileStore().currentUser().recordLevelResult(index, level->statistics, level->stockByKind(),
                                                Level::kResourceKinds);
    }
    if (frontendContext().achievements) frontendContext().achievements->addLevelStatistics(index, level->statistics);
    // Comics are numbered from one, so index 4 asks for number 05. The call changes the request
    // only when it finds a file, and the next line sends the player to the world map otherwise.
    GameApp::playComicsForLevel(index + 1);
    if (ctx.requestedScreen != kScreenComics) ctx.requestedScreen = kScreenWorldMap;
  }
}

void LevelScreen::draw(kavrion::video::IRender2D& renderer) {
  if (Level* level = levelContext().level) {
    const kavrion::Point origin = level->camera.getViewOrigin();
    // The world is drawn relative to the camera's origin. The offset must return to zero
    // afterwards, or the interface would scroll with the map.
    renderer.setOffset(origin.x, origin.y);
    level->draw(kLevelPassesGround);
    // Drawn between the two groups of passes, so the marker lies over the ground and under the
    // objects.
    if (hudContext().selectionMarker) renderer.drawSprite(*hudContext().selectionMarker);
    level->draw(kLevelPassesObjects);
    if (hudContext().pendingActionMark) hudContext().pendingActionMark->drawOver(*level);
    if (hudContext().tutorialPointer) hudContext().tutorialPointer->draw();
    renderer.setOffset(0, 0);
  }
  // From here the order decides what covers what: panels first, then tooltip, dialogue and
  // banners, with the modal windows last and on top.
  if (hudContext().fireworks && hudContext().fireworks->isActive()) hudContext().fireworks->draw();
  if (hudContext().mainBar) hudContext().mainBar->draw();
  if (hudContext().dropShower) hudContext().dropShower->draw();
  if (hudContext().taskPanel) hudContext().taskPanel->draw();
  if (hudContext().contextMenu) hudContext().contextMenu->draw();
  if (hudContext().tooltip) hudContext().tooltip->draw();
  if (frontendContext().dialogPresenter) frontendContext().dialogPresenter->draw();
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->draw();
  if (hudContext().startBanner) hudContext().startBanner->draw();
  if (hudContext().completeBanner && levelContext().level) {
    // Copied again because the level may have changed its value after the banner's update, and
    // under a modal window that update does not run at all.
    hudContext().completeBanner->fade = levelContext().level->bannerFade;
    hudContext().completeBanner->draw();
  }
  if (hudContext().statisticsWindow) hudContext().statisticsWindow->draw();
  if (hudContext().newArtefactWindow) hudContext().newArtefactWindow->draw();
  InGameMenu::drawAll();
}

// Called at full black before the next screen enters. The interface is not removed here;
// MetaScreen::enter does that on the way to the menus.
void LevelScreen::leave(int32_t /*to*/) { app_.destroyLevel(); }

}  // namespace orvu
