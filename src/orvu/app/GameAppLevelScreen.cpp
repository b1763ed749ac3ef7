// The level screen of the game application: the in-level interface created and
// deleted with each level, the frame's update behind the modal windows and the
// draw order around the level's passes.
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/level/Level.h"
#include "orvu/hud/LevelBanners.h"
#include "orvu/hud/LevelEndWindows.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/PendingActionMark.h"
#include "orvu/hud/SelectionMarker.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/hud/TutorialPointer.h"

namespace orvu {
namespace {

namespace keyboard = kavrion::input::keyboard;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;

constexpr uint32_t kLevelPassesGround = 15;
constexpr uint32_t kLevelPassesObjects = 112;
using keyboard::kKeyEnterReleased;
using keyboard::kKeyEscapePressed;
constexpr uint32_t kPadPressed = 0x80;

// Widgets go by their count; their children first.
template <typename T>
void releaseWidget(T*& widget) {
  if (!widget) return;
  widget->releaseChildren();
  widget->release();
  widget = nullptr;
}

template <typename T>
void hideAtOnce(T* window) {
  if (window) window->fade(false, 0.0f);
}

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

void GameApp::createLevelInterface() {
  GameContext& ctx = gameContext();
  if (!ctx.mainBar) ctx.mainBar = new MainBar();
  if (!ctx.taskPanel) ctx.taskPanel = new TaskPanel();
  if (!ctx.inGameMenu) {
    ctx.inGameMenu = new InGameMenu();
    ctx.inGameMenu->showAtOnce(false);
  }
  if (!ctx.selectionMarker) ctx.selectionMarker = new SelectionMarker();
  if (!ctx.pendingActionMark) ctx.pendingActionMark = new PendingActionMark();
  if (!ctx.contextMenu) ctx.contextMenu = new ObjectContextMenu();
  if (!ctx.tutorialPointer) ctx.tutorialPointer = new TutorialPointer();
  if (!ctx.dropShower) {
    ctx.dropShower = new DropVolumeShower();
    kavrion::game::strategy::setDropVolumeShower(ctx.dropShower);
  }
  if (!ctx.startBanner) ctx.startBanner = new LevelStartBanner();
  if (!ctx.completeBanner) ctx.completeBanner = new LevelCompleteBanner();
  if (!ctx.statisticsWindow) ctx.statisticsWindow = new LevelStatisticsWindow();
  if (!ctx.newArtefactWindow) ctx.newArtefactWindow = new LevelNewArtefactWindow();
  hideAtOnce(ctx.statisticsWindow);
  hideAtOnce(ctx.newArtefactWindow);
  if (ctx.level) {
    ctx.level->contextMenu = ctx.contextMenu;
    ctx.level->situations.pointer = ctx.tutorialPointer;
  }
}

void GameApp::destroyLevelInterface() {
  GameContext& ctx = gameContext();
  if (ctx.level) {
    ctx.level->contextMenu = nullptr;
    ctx.level->situations.pointer = nullptr;
  }
  releaseWidget(ctx.mainBar);
  releaseWidget(ctx.taskPanel);
  releaseWidget(ctx.inGameMenu);
  destroy(ctx.selectionMarker);
  destroy(ctx.pendingActionMark);
  destroy(ctx.contextMenu);
  destroy(ctx.tutorialPointer);
  if (ctx.dropShower && kavrion::game::strategy::getDropVolumeShower() == ctx.dropShower) {
    kavrion::game::strategy::setDropVolumeShower(nullptr);
  }
  destroy(ctx.dropShower);
  releaseWidget(ctx.newArtefactWindow);
  releaseWidget(ctx.statisticsWindow);
  destroy(ctx.completeBanner);
  releaseWidget(ctx.startBanner);
}

int32_t GameApp::levelCursorKind(const kavrion::Point& view) {
  const GameContext& ctx = gameContext();
  if (!ctx.level || Level::isDialogShown()) return 0;
  if (ctx.inGameMenu && ctx.inGameMenu->isVisible()) return 0;
  if (ctx.contextMenu && ctx.contextMenu->object) return 0;
  return ctx.level->cursorKindAt(view);
}

void GameApp::updateLevelScreen(float dt, const kavrion::Point& cursor) {
  GameContext& ctx = gameContext();
  // A modal window advances alone: no interface, clock or rule moves under it.
  if (ctx.messageBox && ctx.messageBox->isVisible()) {
    ctx.messageBox->update(dt, cursor);
    return;
  }
  if (ctx.settingsMenu && ctx.settingsMenu->isVisible()) {
    ctx.settingsMenu->update(dt, cursor);
    return;
  }
  if (ctx.inGameMenu && ctx.inGameMenu->isVisible()) {
    ctx.inGameMenu->update(dt, cursor);
    return;
  }
  Level* level = ctx.level;
  if (ctx.dialogs) ctx.dialogs->update(dt);
  if (ctx.achievementPopups) ctx.achievementPopups->update(dt);
  const bool dialog = Level::isDialogShown();
  const int32_t state = level ? level->state : kLevelLoading;
  hud::showWidgetFaded(ctx.startBanner, dt, state == kLevelWaiting && !dialog, !dialog);
  if (ctx.mainBar) ctx.mainBar->updateFromLevel(dt, cursor);
  if (ctx.taskPanel) ctx.taskPanel->update(dt, kavrion::ui::kFarCursor);
  if (ctx.selectionMarker && level) {
    ctx.selectionMarker->update(level->hoveredObject, level->hoverColour, dt);
  }
  if (ctx.contextMenu) ctx.contextMenu->update(dt, cursor);
  if (ctx.dropShower) ctx.dropShower->update(dt);
  if (level && state == kLevelCompleted && ctx.completeBanner) {
    const bool enter = takeKey(kKeyEnterReleased);
    const bool click = takeMouse(mouse::kReleased);
    const bool pad = gamepad::hasEvent(0) || gamepad::hasEvent(7);
    if (pad) {
      takePad(0);
      takePad(7);
    }
    ctx.completeBanner->fade = level->bannerFade;
    if (enter || click || pad) ctx.completeBanner->skip();
    ctx.completeBanner->update(dt);
    level->bannerFade = ctx.completeBanner->fade;
  }
  if (ctx.statisticsWindow) ctx.statisticsWindow->updateFromLevel(dt, cursor);
  if (ctx.newArtefactWindow) ctx.newArtefactWindow->updateFromLevel(dt, cursor);
  if (!level) return;
  level->update(dt, cursor);
  levelEvents().clear();
  if (ctx.achievements) ctx.achievements->update(dt);
  if (level->state != kLevelWaiting && level->state != kLevelDone) level->updateWorld(dt);
  if (ctx.fireworks) {
    ctx.fireworks->setActive(level->fireworksActive);
    ctx.fireworks->update(dt);
  }
  const bool escape = takeKey(kKeyEscapePressed);
  const bool start = takePad(kPadPressed | gamepad::kButtonStart);
  if ((escape || start) && ctx.inGameMenu) ctx.inGameMenu->open();
  if (ctx.requestedScreen == kScreenLevel && level->state == kLevelDone) {
    const int32_t index = profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
    if (profileStore().userCount() > 0) {
      profileStore().currentUser().recordLevelResult(index, level->statistics, level->stockByKind(),
                                                Level::kResourceKinds);
    }
    if (ctx.achievements) ctx.achievements->addLevelStatistics(index, level->statistics);
    playComicsForLevel(index + 1);
    if (ctx.requestedScreen != kScreenComics) ctx.requestedScreen = kScreenWorldMap;
  }
}

void GameApp::drawLevelScreen() {
  GameContext& ctx = gameContext();
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  if (Level* level = ctx.level) {
    const kavrion::Point origin = level->camera.getViewOrigin();
    renderer->setOffset(origin.x, origin.y);
    level->draw(kLevelPassesGround);
    if (ctx.selectionMarker) renderer->drawSprite(*ctx.selectionMarker);
    level->draw(kLevelPassesObjects);
    if (ctx.pendingActionMark) ctx.pendingActionMark->drawOver(*level);
    renderer->setOffset(0, 0);
  }
  if (ctx.fireworks && ctx.fireworks->isActive()) ctx.fireworks->draw();
  if (ctx.mainBar) ctx.mainBar->draw();
  if (ctx.dropShower) ctx.dropShower->draw();
  if (ctx.taskPanel) ctx.taskPanel->draw();
  if (ctx.contextMenu) ctx.contextMenu->draw();
  if (ctx.tooltip) ctx.tooltip->draw();
  if (ctx.dialogPresenter) ctx.dialogPresenter->draw();
  if (ctx.achievementPopups) ctx.achievementPopups->draw();
  if (ctx.startBanner) ctx.startBanner->draw();
  if (ctx.completeBanner && ctx.level) {
    ctx.completeBanner->fade = ctx.level->bannerFade;
    ctx.completeBanner->draw();
  }
  if (ctx.statisticsWindow) ctx.statisticsWindow->draw();
  if (ctx.newArtefactWindow) ctx.newArtefactWindow->draw();
  if (ctx.inGameMenu) ctx.inGameMenu->draw();
  if (ctx.settingsMenu) ctx.settingsMenu->draw();
  if (ctx.messageBox) ctx.messageBox->draw();
}

}  // namespace orvu
