#pragma once
// The in-level interface's elements: the ones that live with the game (tooltip,
// fireworks, tutorial pointer), the level screen's menu, and the ones created when a
// level has loaded and deleted when the meta screens come back.
namespace orvu {

class DropVolumeShower;
class FireworksShow;
class InGameMenu;
class LevelCompleteBanner;
class LevelInputRoute;
class LevelNewArtefactWindow;
class LevelStartBanner;
class LevelStatisticsWindow;
class MainBar;
class ObjectContextMenu;
class PendingActionMark;
class SelectionMarker;
class TaskPanel;
class Tooltip;
class TutorialPointer;

struct HudContext {
  Tooltip* tooltip = nullptr;
  FireworksShow* fireworks = nullptr;
  // With the meta screens, and by the level interface when missing.
  TutorialPointer* tutorialPointer = nullptr;
  // The level interface's menu; the level screen creates it.
  InGameMenu* inGameMenu = nullptr;

  MainBar* mainBar = nullptr;
  TaskPanel* taskPanel = nullptr;
  SelectionMarker* selectionMarker = nullptr;
  PendingActionMark* pendingActionMark = nullptr;
  ObjectContextMenu* contextMenu = nullptr;
  // The level screen's pointer, the interface first, and the level's messages to
  // the interface; connected to the level with the menu.
  LevelInputRoute* levelRoute = nullptr;
  DropVolumeShower* dropShower = nullptr;
  LevelStartBanner* startBanner = nullptr;
  LevelCompleteBanner* completeBanner = nullptr;
  LevelStatisticsWindow* statisticsWindow = nullptr;
  LevelNewArtefactWindow* newArtefactWindow = nullptr;
};

// The process's record.
HudContext& hudContext();

}  // namespace orvu
