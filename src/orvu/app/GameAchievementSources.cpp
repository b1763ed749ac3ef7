// orvu::GameAchievementSources: the achievements' view of the screens, the level and the pop-ups.
#include "orvu/app/GameAchievementSources.h"

#include "orvu/app/GameContext.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {

// Answers the achievements' questions by reading the game's shared state at the moment of the
// call, so nothing is cached here. Without a level, state and stock read as 0 and the level screen
// counts as elsewhere. The asserts keep both sets of level-state constants equal, because the
// level's own value is handed through unconverted.
static_assert(AchievementSources::kLevelWaiting == kLevelWaiting);
static_assert(AchievementSources::kLevelPlaying == kLevelPlaying);

AchievementSources::Place GameAchievementSources::place() const {
  switch (gameContext().currentScreen) {
    case kScreenWorldMap:
      return kWorldMap;
    case kScreenLevel:
      return levelContext().level ? kLevel : kElsewhere;
    default:
      return kElsewhere;
  }
}

bool GameAchievementSources::isDialogShown() const { return Level::isDialogShown(); }

int32_t GameAchievementSources::levelState() const {
  const Level* level = levelContext().level;
  return level ? level->state : 0;
}

int32_t GameAchievementSources::levelStock(int32_t kind) const {
  const Level* level = levelContext().level;
  return level ? level->stockAmount(kind) : 0;
}

bool GameAchievementSources::showPopup(int32_t row) {
  AchievementPopups* popups = frontendContext().achievementPopups;
  // The row is tried only when the pop-ups exist and are off cooldown; the answer is then their
  // own.
  return popups && popups->cooldown <= 0.0f && popups->show(row);
}

GameAchievementSources& gameAchievementSources() {
  static GameAchievementSources sources;
  return sources;
}

}  // namespace orvu
