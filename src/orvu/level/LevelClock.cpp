// The level's clock, the score and the completion.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kavrion/sound/Sound.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelInterface.h"

namespace orvu {

void Level::updateClock(float dt) {
  if (!hasClock()) return;
  const float old = remainingTime;
  remainingTime -= dt;
  // goldtime is a fraction of the playtime. With a playtime of 200 and a goldtime of 0.6 the sound
  // plays in the one update where remainingTime passes 80.
  const float usedBefore = 1.0f - old / settings.playtime;
  const float usedNow = 1.0f - remainingTime / settings.playtime;
  if (settings.goldtime > usedBefore && settings.goldtime <= usedNow) {
    kavrion::sound::play("sound/time_coin_up.ogg", 1.0f, 0.0f, 0.0f);
  }
  // The distance to zero on either side, so the music fades out towards zero and swells again
  // while the time runs negative.
  const float left = std::fabs(remainingTime);
  if (music) music->volume = left > kLastSeconds ? 1.0f : std::clamp(left / kLastSeconds, 0.0f, 1.0f);
  // The whole part changes about once a second, as from 5.02 to 4.98, which gives one tick per
  // second, louder towards the end.
  if (remainingTime > 0.0f && remainingTime <= kLastSeconds &&
      static_cast<int32_t>(old) != static_cast<int32_t>(remainingTime)) {
    kavrion::sound::play("sound/time_is_up_start.ogg", 1.0f - remainingTime / kLastSeconds, 0.0f,
                         0.0f);
  }
  // The clock runs on below zero; testing the old value keeps this to the update that crosses it.
  if (remainingTime < 0.0f && old >= 0.0f) {
    kavrion::sound::play("sound/time_is_up_end.ogg", 1.0f, 0.0f, 0.0f);
  }
}

void Level::computeScore() {
  scoreParts = ScoreParts{};
  scoreParts.grade = 2000;
  statistics.grade = 2;
  if (hasClock()) {
    const float used = 1.0f - remainingTime / settings.playtime;
    if (settings.goldtime > used) statistics.grade = 5, scoreParts.grade = 10000;
    const float timePoints = remainingTime * 100.0f;
    // Capped while still a float, since converting a value beyond the int32 range is undefined.
    if (timePoints > 0.0f) scoreParts.time = static_cast<int32_t>(std::min(timePoints, 1.0e9f));
  }
  // Summed in 64 bits, so large stocks cannot overflow before the clamp.
  const int64_t resources = int64_t{stock[5]} + int64_t{stock[2]} * 2 + int64_t{stock[0]} * 2 +
                            int64_t{stock[1]} * 3 + int64_t{stock[4]} * 3;
  scoreParts.resources = static_cast<int32_t>(std::clamp<int64_t>(resources, INT32_MIN, INT32_MAX));
  const int64_t total = int64_t{scoreParts.grade} + scoreParts.time + scoreParts.resources;
  statistics.totalScore = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void Level::completeLevel() {
  state = kLevelCompleted;
  if (ui) ui->levelCompleted();
  // updateEndSequence waits for this to fall below zero before it computes the score.
  bannerFade = 1.0f;
  pendingActions.clear();
  hoveredObject = nullptr;
  hoverColour = 0;
  fireworksActive = true;
  kavrion::sound::play("sound/level_final.ogg", 1.0f, 0.0f, 0.0f);
  statistics.workersAtEnd = static_cast<int32_t>(workers.size());
  // Exceeds the playtime when remainingTime has gone negative.
  statistics.timeUsed = settings.playtime - remainingTime;
}

}  // namespace orvu
