// The level screen's interface, made for each level and unmade in its own order,
// and what the cursor shows over the level.
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "orvu/app/GameApp.h"
#include "orvu/hud/DropVolumeShower.h"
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
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

// Widgets go by their count; their children first.
template <typename T>
void releaseWidget(T*& widget) {
  // Takes the pointer by reference and clears it, so the HUD context keeps no stale address and a
  // second call does nothing.
  if (!widget) return;
  widget->releaseChildren();
  widget->release();
  widget = nullptr;
}

// A fade of zero seconds; a null window is allowed.
template <typename T>
void hideAtOnce(T* window) {
  if (window) window->fade(false, 0.0f);
}

}  // namespace

// Runs for a first play and for a replay alike. Elements that exist are kept, so anything here
// that must follow the new play has to stand outside the null checks.
void GameApp::createLevelInterface() {
  // A replay keeps the interface; the bar and the panel hold the last play's
  // counters, quest item, boosters and struck tasks, so they start again anew.
  releaseWidget(hudContext().mainBar);
  releaseWidget(hudContext().taskPanel);
  hudContext().mainBar = new MainBar();
  hudContext().taskPanel = new TaskPanel();
  if (!hudContext().inGameMenu) {
    hudContext().inGameMenu = new InGameMenu();
    hudContext().inGameMenu->startHidden();  // never shown: no disappear sound
  }
  if (!hudContext().selectionMarker) hudContext().selectionMarker = new SelectionMarker();
  if (!hudContext().pendingActionMark) hudContext().pendingActionMark = new PendingActionMark();
  if (!hudContext().contextMenu) hudContext().contextMenu = new ObjectContextMenu();
  if (!hudContext().levelRoute) hudContext().levelRoute = new LevelInputRoute();
  // Set on every call, for a kept route as well as a new one.
  hudContext().levelRoute->menu = hudContext().contextMenu;
  if (!hudContext().tutorialPointer) hudContext().tutorialPointer = new TutorialPointer();
  if (!hudContext().dropShower) {
    hudContext().dropShower = new DropVolumeShower();
    // The engine holds a plain pointer to the shower from here on; destroyLevelInterface takes it
    // back before the shower goes.
    kavrion::game::strategy::setDropVolumeShower(hudContext().dropShower);
  }
  if (!hudContext().startBanner) hudContext().startBanner = new LevelStartBanner();
  if (!hudContext().completeBanner) hudContext().completeBanner = new LevelCompleteBanner();
  if (!hudContext().statisticsWindow) hudContext().statisticsWindow = new LevelStatisticsWindow();
  if (!hudContext().newArtefactWindow) hudContext().newArtefactWindow = new LevelNewArtefactWindow();
  // Windows kept from the last play may still be up, and new ones must not show before the level
  // ends.
  hideAtOnce(hudContext().statisticsWindow);
  hideAtOnce(hudContext().newArtefactWindow);
  // Comes last, when the route and the pointer it hands to the level exist. Without a level the
  // interface is still made, but stays unconnected.
  if (levelContext().level) {
    hudContext().levelRoute->connect(levelContext().level);
    levelContext().level->situations.pointer = hudContext().tutorialPointer;
  }
}

// Links are cut before the objects they point to go: the level's pointer first, then the route,
// which refers to both the level and the context menu.
void GameApp::destroyLevelInterface() {
  if (levelContext().level) levelContext().level->situations.pointer = nullptr;
  destroy(hudContext().levelRoute);  // disconnects it from the level
  releaseWidget(hudContext().mainBar);
  releaseWidget(hudContext().taskPanel);
  releaseWidget(hudContext().inGameMenu);
  destroy(hudContext().selectionMarker);
  destroy(hudContext().pendingActionMark);
  destroy(hudContext().contextMenu);
  destroy(hudContext().tutorialPointer);
  // Cleared only while the engine still holds this shower, so one registered by someone else
  // stays. It must happen before the shower is destroyed, or the engine would keep a dangling
  // pointer.
  if (hudContext().dropShower && kavrion::game::strategy::getDropVolumeShower() == hudContext().dropShower) {
    kavrion::game::strategy::setDropVolumeShower(nullptr);
  }
  destroy(hudContext().dropShower);
  releaseWidget(hudContext().newArtefactWindow);
  releaseWidget(hudContext().statisticsWindow);
  destroy(hudContext().completeBanner);
  releaseWidget(hudContext().startBanner);
}

// The level is checked first because the last line uses it. A context menu counts as up while it
// has an object, the same test the hover tooltip makes.
int32_t GameApp::levelCursorKind(const kavrion::Point& view) {
  if (!levelContext().level || Level::isDialogShown()) return 0;
  if (hudContext().inGameMenu && hudContext().inGameMenu->isVisible()) return 0;
  if (hudContext().contextMenu && hudContext().contextMenu->object) return 0;
  return levelContext().level->cursorKindAt(view);
}
}  // namespace orvu
