// The world map screen's entry, frame and drawing, and the program's side of the
// map.
#include "orvu/app/WorldMapScreen.h"

#include "kavrion/game/strategy/DialogSystem.h"
#include "orvu/app/GameApp.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/WorldMapHost.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

// The achievements class has a kStatusRows of the same value. The two must stay equal, or the
// map's status and statusLevel would disagree.
constexpr int32_t kStatusRows = 10;  // the score rows that make the player status

// Each override looks its context object up at the moment of the call and stores nothing but app.
// A missing object turns a command into a no-op and a query into 0, null or false, so the map can
// call any of these without checking first.
class GameWorldMapHost final : public WorldMapHost {
 public:
  GameApp* app = nullptr;

  int32_t levelCount() override { return static_cast<int32_t>(gameContext().levelFiles.count()); }
  bool startLevel(int32_t levelIndex) override { return app && app->startLevel(levelIndex); }
  void showArtefacts() override {
    if (app) app->showArtefacts();
  }
  void showAchievements() override {
    if (app) app->showAchievements();
  }
  void showMainMenu() override {
    if (app) app->showMainMenu();
  }

  int32_t playerStatus() override {
    const AchievementsSystem* rows = frontendContext().achievements;
    if (!rows) return 0;
    // The count stops at the first row that is not completed. With rows 0, 1, 2 and 4 completed
    // and row 3 still open, the status is 3, not 4.
    int32_t status = 0;
    while (status < kStatusRows && static_cast<size_t>(status) < rows->achievements.size() &&
           rows->achievements[static_cast<size_t>(status)].state ==
               kavrion::game::AchievementsSystem::kCompleted) {
      ++status;
    }
    return status;
  }
  uint32_t nextStatusScore() override {
    const AchievementsSystem* rows = frontendContext().achievements;
    if (!rows) return 0;
    const int32_t status = playerStatus();
    uint32_t sum = 0;
    // Row 0 carries no score, so the sum starts at row 1. Status 0 skips the loop and gives 0;
    // status 3 adds 30000, 30000 and 40000 and gives 100000, the total score that completes row 3.
    for (int32_t row = 1; row <= status && static_cast<size_t>(row) < rows->achievements.size();
         ++row) {
      sum += static_cast<uint32_t>(rows->achievements[static_cast<size_t>(row)].target);
    }
    return sum;
  }

  void setTooltipText(const kavrion::String& body) override {
    if (Tooltip* tooltip = hudContext().tooltip) tooltip->setText(body);
  }
  void setTooltipTitleSubtitleAndText(const kavrion::String& heading,
                                      const kavrion::String& subtitle,
                                      const kavrion::String& body) override {
    if (Tooltip* tooltip = hudContext().tooltip)
      tooltip->setTitleSubtitleAndText(heading, subtitle, body);
  }
  void setTooltipTitleAndText(const kavrion::String& heading, const kavrion::String& body) override {
    if (Tooltip* tooltip = hudContext().tooltip) tooltip->setTitleAndText(heading, body);
  }
  int32_t tooltipWidth() override { return hudContext().tooltip ? hudContext().tooltip->width : 0; }
  int32_t tooltipHeight() override {
    return hudContext().tooltip ? hudContext().tooltip->height : 0;
  }
  void placeTooltip(int32_t x, int32_t y) override {
    if (Tooltip* tooltip = hudContext().tooltip) tooltip->setPosition(x, y);
  }
  void hideTooltip() override {
    if (Tooltip* tooltip = hudContext().tooltip) tooltip->hide();
  }
  void updateTooltip(float dt) override {
    if (Tooltip* tooltip = hudContext().tooltip) tooltip->update(dt);
  }

  TutorialAim* tutorialPointer() override { return hudContext().tutorialPointer; }
  void drawTutorialPointer() override {
    TutorialPointer* pointer = hudContext().tutorialPointer;
    if (pointer && pointer->isVisible()) pointer->draw();
  }
};

}  // namespace

WorldMapHost& WorldMapScreen::host(GameApp& app) {
  // One host serves the whole program and lives until it exits, so the map may keep the reference.
  // Each call points that same host at the app passed in, and the latest call wins.
  static GameWorldMapHost host;
  host.app = &app;
  return host;
}

void WorldMapScreen::open(int32_t /*from*/) {
  if (frontendContext().worldMap) frontendContext().worldMap->open();
}

// The order matters: the achievements are polled before the map updates, so a status the map asks
// for in this frame reflects the rows as this frame's polling left them.
void WorldMapScreen::update(float dt, const kavrion::Point& cursor) {
  if (levelContext().dialogs) levelContext().dialogs->update(dt);
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->update(dt);
  if (frontendContext().achievements) frontendContext().achievements->update(dt);
  if (frontendContext().worldMap) frontendContext().worldMap->update(dt, cursor);
  if (hudContext().tutorialPointer) hudContext().tutorialPointer->update(dt);
}

// Drawn back to front: the tooltip covers the map, dialogs cover the tooltip, and pop-ups cover
// everything. The tutorial pointer is absent because it is drawn through the host's
// drawTutorialPointer.
void WorldMapScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().worldMap) frontendContext().worldMap->draw();
  if (hudContext().tooltip) hudContext().tooltip->draw();
  // Dialogs are updated with or without a presenter, but drawn only with one.
  if (levelContext().dialogs && levelContext().dialogs->presenter) levelContext().dialogs->draw();
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->draw();
}

}  // namespace orvu
