#pragma once
// The game's dialog box. Constructing it registers the game's speaker and mood
// tables and itself with the dialog system; its look comes with the level
// interface, so for now a line is only logged.
#include <cstdint>

#include "kavrion/game/strategy/DialogSystemPresenter.h"

namespace kavrion::game::strategy {
struct DialogSystem;
}

namespace orvu {

class DialogSystemPresenter : public kavrion::game::strategy::DialogSystemPresenter {
 public:
  static constexpr int32_t kSpeakerCount = 17;
  static constexpr int32_t kMoodCount = 3;
  static const char* const kSpeakers[kSpeakerCount];
  static const char* const kMoods[kMoodCount];

  explicit DialogSystemPresenter(kavrion::game::strategy::DialogSystem& dialogs);

  void showLine(int32_t speaker, int32_t mood, const char* key, const char* text) override;
  void close() override { active_ = false; }
  bool isActive() override { return active_; }
  bool isReady() override { return true; }
  void update(float /*dt*/) override {}
  void draw() override {}

 private:
  bool active_ = false;
};

}  // namespace orvu
