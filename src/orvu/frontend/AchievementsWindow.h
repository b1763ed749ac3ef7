#pragma once
// The achievements screen: the current user's 54 achievement rows in one or two
// columns right of the left margin (the total score, the amulets and the back
// button, "interface/schemes/achievementswindow.xml"), scrolled by the wheel and by
// the scroll bar of the right part, with the corner pieces of
// "interface/achievements_menu" over them. Its back button (and Escape, pad 6)
// leads where the screen was opened from.
#include <cstdint>
#include <memory>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/AchievementsSystem.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Scrollbar;
class Text;
}  // namespace kavrion::ui
namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

class TooltipHost;

// One row: its plate (done or not), its icon filled by progress as a pie sector
// with its ring, its title and the rule it counts.
class AchievementRowView {
 public:
  static constexpr uint32_t kDoneFrame = 8;
  static constexpr uint32_t kOpenFrame = 9;
  static constexpr uint32_t kRingFrame = 10;
  static constexpr uint32_t kGreyRingFrame = 11;
  static constexpr float kGreyIconScale = 1.1078432f;
  static constexpr uint8_t kGreyIconAlpha = 191;
  static constexpr int32_t kPlaceholderWidth = 427;  // without the art
  static constexpr float kFullBelow = 0.01f;         // less than this draws as none

  explicit AchievementRowView(int32_t index);
  ~AchievementRowView();
  AchievementRowView(const AchievementRowView&) = delete;
  AchievementRowView& operator=(const AchievementRowView&) = delete;

  // Status, progress, plate and colours from the row.
  void setAchievement(const kavrion::game::AchievementsSystem::Achievement& row);
  // The row's top-left; mirrored for the right column (the icon on the right).
  void place(int32_t x, int32_t y, bool mirror);
  void update(float dt);
  void draw();
  int32_t backgroundWidth() const;

  int32_t index = 0;
  bool mirrored = false;
  bool visible = true;
  bool completed = false;
  float progress = 0.0f;
  int32_t x = 0;
  int32_t y = 0;

  kavrion::video::Sprite* background = nullptr;  // null without the art
  kavrion::video::Sprite* icon = nullptr;
  kavrion::video::Sprite* greyIcon = nullptr;
  kavrion::video::Sprite* ring = nullptr;
  kavrion::video::Sprite* greyRing = nullptr;
  kavrion::video::TextMesh* title = nullptr;  // null without the font
  kavrion::video::TextMesh* description = nullptr;
};

// The scroll bar at the view's right edge, centred vertically.
class AchievementsUIRightPart : public GameWindow {
 public:
  static constexpr uint32_t kBarFrame = 7;
  static constexpr uint32_t kSliderFrame = 6;

  AchievementsUIRightPart();
  // At its dock position, then the tree.
  void update(float dt, const kavrion::Point& cursor) override;
  kavrion::ui::Scrollbar* scrollbar() const { return scrollbar_; }

 private:
  kavrion::ui::Scrollbar* scrollbar_ = nullptr;  // owned by the tree
};

class AchievementsWindow : public GameWindow {
 public:
  enum ReturnTarget : int32_t { kToMainMenu = 0, kToWorldMap = 1, kKeep = 2 };
  static constexpr int32_t kLeftMargin = 366;
  static constexpr int32_t kRowStep = 150;
  static constexpr int32_t kScrollSlack = 190;  // pixels of range beyond the rows
  static constexpr float kWheelStep = 0.0035f;
  static constexpr float kGlidePerSecond = 0.2f;
  static constexpr int32_t kFirstAmuletRow = 47;
  static constexpr int32_t kAmulets = 4;

  // tooltip: the amulet's; not owned, may be null.
  explicit AchievementsWindow(TooltipHost* tooltip = nullptr);
  ~AchievementsWindow() override;

  // As the screen opens: the buttons' band, the amulets, the origin (unless
  // kKeep), the rows from the achievements, the list at its top and the total.
  void refresh(int32_t returnTarget);
  void update(float dt, const kavrion::Point& cursor) override;
  void draw() override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

  // The layout update's inputs and results, for the screen's tests.
  bool isTwoColumns() const { return twoColumns_; }
  int32_t visibleCount() const { return visibleCount_; }
  float scrollPosition() const { return position_; }
  float scrollTarget() const { return target_; }
  int32_t returnTarget() const { return returnTarget_; }
  const std::vector<std::unique_ptr<AchievementRowView>>& rows() const { return rows_; }
  AchievementsUIRightPart* rightPart() const { return rightPart_; }

 private:
  void layoutButtons();
  void scroll(float dt);
  void layoutRows();
  void updateAmuletTooltip(float dt, const kavrion::Point& cursor);

  kavrion::video::Sprite* corner1_ = nullptr;  // null without the art
  kavrion::video::Sprite* corner2_ = nullptr;
  std::vector<std::unique_ptr<AchievementRowView>> rows_;
  AchievementsUIRightPart* rightPart_ = nullptr;  // one reference
  kavrion::ui::Text* scores_ = nullptr;           // owned by the tree
  kavrion::ui::Widget* leaderboard_ = nullptr;
  kavrion::ui::Widget* back_ = nullptr;
  kavrion::ui::Widget* amulets_[kAmulets] = {};
  TooltipHost* tooltip_ = nullptr;
  int32_t returnTarget_ = kToMainMenu;
  int32_t visibleCount_ = 0;
  float position_ = 0.0f;
  float target_ = 0.0f;
  int32_t bandTop_ = 0;
  int32_t bandBottom_ = 0;
  bool twoColumns_ = false;
};

}  // namespace orvu
