#pragma once
// The new-achievement pop-ups: four slots that slide in at the top of the view
// for 4.3 s each, on the world map and in a level. Each shows the "new_achievement"
// caption and the achievement's title by the achievement's icon (of
// "interface/achievements", shrunk), over the pieces of "interface/common"
// (frames 15 and 16).
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

class AchievementPopup {
 public:
  static constexpr float kShowSeconds = 4.3f;
  static constexpr float kSlideSeconds = 0.4f;
  static constexpr float kIconScale = 0.7522124f;

  AchievementPopup();
  ~AchievementPopup();
  AchievementPopup(const AchievementPopup&) = delete;
  AchievementPopup& operator=(const AchievementPopup&) = delete;

  // The texts and icon of that achievement, and the full time.
  void show(int32_t achievementIndex);
  // The timer runs down to 0.
  void update(float dt);
  // At y for a view of width viewWidth; nothing while free.
  void draw(int32_t viewWidth, int32_t y);
  bool isBusy() const { return timer > 0.0f; }
  // The y its slot has at this moment of its time, sliding in and out.
  int32_t slotY(int32_t slot) const;
  int32_t backgroundHeight() const;

  float timer = 0.0f;  // seconds left, 0 = free
  int32_t slot = 0;
  int32_t achievement = 0;
  kavrion::String title;

 private:
  // Its title and icon; the texts of achievement 35 until the first show.
  void setAchievement(int32_t achievementIndex);

  kavrion::video::Sprite* background_ = nullptr;  // null without the art
  kavrion::video::Sprite* icon_ = nullptr;
  kavrion::video::Sprite* label_ = nullptr;
  kavrion::video::TextMesh* caption_ = nullptr;
  kavrion::video::TextMesh* titleMesh_ = nullptr;
};

class AchievementPopups {
 public:
  static constexpr int32_t kSlots = 4;
  static constexpr float kCooldownSeconds = 0.5f;

  AchievementPopups();
  // In the first free slot; false when all four are busy.
  bool show(int32_t achievementIndex);
  // Every pop-up's timer runs down; the cooldown too (it may go below 0).
  void update(float dt);
  // Slots 3 to 0, so that slot 0 is on top.
  void draw();

  AchievementPopup popups[kSlots];
  float cooldown = 0.0f;
};

}  // namespace orvu
