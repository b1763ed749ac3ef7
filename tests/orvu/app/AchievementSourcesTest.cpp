// The achievements in the game: a row completes through the front end's pop-ups,
// at most one every 0.5 s and never more than four on screen, lowest index
// first; the rules read the screen the program shows.
#include <gtest/gtest.h>

#include <vector>

#include "orvu/app/GameAchievementSources.h"
#include "orvu/app/GameContext.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/FrontendContext.h"

namespace orvu {
namespace {

using Rows = kavrion::game::AchievementsSystem;

class GameAchievementsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    frontendContext().achievementPopups = &popups_;
    gameContext().currentScreen = kScreenWorldMap;
    system_.setSources(&gameAchievementSources());
  }
  void TearDown() override {
    frontendContext().achievementPopups = nullptr;
    gameContext().currentScreen = kScreenNone;
  }
  // The world map's frame: the pop-ups, then the rows.
  void frame(float dt) {
    popups_.update(dt);
    system_.update(dt);
  }
  std::vector<int32_t> completed() const {
    std::vector<int32_t> rows;
    for (int32_t i : {15, 21, 22, 23, 24, 25}) {
      if (system_.achievements[size_t(i)].state == Rows::kCompleted) rows.push_back(i);
    }
    return rows;
  }
  int32_t busy() const {
    int32_t n = 0;
    for (const AchievementPopup& popup : popups_.popups) n += popup.isBusy() ? 1 : 0;
    return n;
  }

  AchievementPopups popups_;
  AchievementsSystem system_;
};

TEST_F(GameAchievementsFrame, RowsReachedTogetherCompleteHalfASecondApartAtMostFourShown) {
  AchievementStatistics& s = system_.statistics;
  s.placeBuildings = 300;
  s.arables = s.quarries = s.groves = s.marketDeals = 100;
  s.templesRepaired = 20;
  struct Step {
    float dt;
    std::vector<int32_t> done;
  };
  // Steps of whole binary fractions, so that the cooldown reaches 0 exactly.
  const Step steps[] = {
      {0.25f, {15}},
      {0.25f, {15}},                      // 0.25 s after the first
      {0.25f, {15, 21}},                  // 0.5 s
      {0.5f, {15, 21, 22}},
      {0.5f, {15, 21, 22, 23}},           // four on screen
      {0.5f, {15, 21, 22, 23}},           // all slots busy
      {2.25f, {15, 21, 22, 23}},          // 4.25 s after the first
      {0.125f, {15, 21, 22, 23, 24}},     // its 4.3 s are over: a slot is free
      {0.5f, {15, 21, 22, 23, 24, 25}},
  };
  int n = 0;
  for (const Step& step : steps) {
    frame(step.dt);
    EXPECT_EQ(completed(), step.done) << "step " << n;
    EXPECT_LE(busy(), 4);
    ++n;
  }
}

TEST_F(GameAchievementsFrame, TheRulesReadTheCurrentScreen) {
  system_.statistics.arables = 40;
  gameContext().currentScreen = kScreenMainMenu;
  frame(0.0f);
  EXPECT_EQ(system_.achievements[21].value, 0) << "not on the map";
  gameContext().currentScreen = kScreenLevel;
  frame(0.0f);
  EXPECT_EQ(system_.achievements[21].value, 0) << "no level runs";
  gameContext().currentScreen = kScreenWorldMap;
  frame(0.0f);
  EXPECT_EQ(system_.achievements[21].value, 40);
}

}  // namespace
}  // namespace orvu
