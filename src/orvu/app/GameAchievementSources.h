#pragma once
// What the achievements read from the running game: the current screen, the
// dialog, the level's state and stock, and the pop-ups that complete a row.
#include "orvu/data/AchievementsSystem.h"

namespace orvu {

class GameAchievementSources final : public AchievementSources {
 public:
  Place place() const override;
  bool isDialogShown() const override;
  int32_t levelState() const override;
  int32_t levelStock(int32_t kind) const override;
  // Through the front end's pop-ups: none while their cooldown runs.
  bool showPopup(int32_t row) override;
};

// The program's one instance.
GameAchievementSources& gameAchievementSources();

}  // namespace orvu
