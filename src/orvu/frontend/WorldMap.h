#pragma once
// The world map: one large picture the player scrolls (drag and glide, screen
// edges, arrows, pad stick), 80 level points whose pennants tell open, completed
// and gold, the flag that stands on the chosen level and hops between points,
// three water regions and 28 overlays (eight that pulse, twenty that follow the
// player's progress), the level and status tooltips, the map's tutorial arrow and
// the interface window on top. Coming back from a completed level, it opens the
// next one, hops the flag there and starts that region's dialog.
//
// The pointer goes into map pixels in 64 bits: the far pointer of a screen under
// a dialog line lands far off the map instead of wrapping onto a point.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class WorldMapHost;
class WorldMapUI;

// A point in map pixels that the far pointer plus the scroll offset still holds.
struct MapCursor {
  int64_t x = 0;
  int64_t y = 0;
};

enum MapPointStatus : int32_t {
  kPointHidden = 0,     // grade 0: not open
  kPointMarker = 1,     // a grade outside 0..5: the marker alone, not to be chosen
  kPointOpen = 2,       // grade 1
  kPointCompleted = 3,  // grades 2, 3 and 4
  kPointGold = 4,       // grade 5: within the gold time
};

class MapLevelPoint {
 public:
  static constexpr int32_t kCount = 80;
  static constexpr int32_t kMainCount = 40;
  static constexpr const char* kAtlas = "interface/map_interface.tai";

  static MapPointStatus statusOfGrade(int32_t grade);
  // The map pixel of point i (0..79); (0, 0) outside.
  static kavrion::Point positionOf(int32_t index);
  // Whether a grade counts as completed (2 or more).
  static bool isCompleted(int32_t grade) { return grade >= 2; }

  // Placed at its position with its kind's base frame, hidden.
  void init(int32_t index);
  // The pennant and glow frames of the status for the point's kind.
  void setStatus(MapPointStatus next);
  // Neither hidden nor a marker: it can be chosen.
  bool isChoosable() const { return status >= kPointOpen; }
  // A choosable point whose pennant holds the map pixel.
  bool hitTest(const MapCursor& cursor) const;
  void update(float dt, const MapCursor& cursor);
  // Without its base for points 40 and 79, which lie on 0 and 39.
  void draw(int32_t index);

  kavrion::video::Sprite base;
  kavrion::video::Sprite pennant;
  kavrion::video::Sprite glow;
  float hoverFade = 0.0f;
  MapPointStatus status = kPointHidden;
  bool middle = false;       // index mod 40 in 1..38
  bool alternative = false;  // index 40 or more
};

class MapFlag {
 public:
  static constexpr int32_t kNowhere = -1;
  static constexpr uint32_t kShadowColour = 0xff000000u;

  MapFlag();
  // Stands on i at once (nothing when it stands there already).
  void jumpTo(int32_t index);
  // Starts a hop towards i unless it stands there or hops there already.
  void moveTo(int32_t index);
  // A hop lasts a second and rises half a flag height at its middle.
  void update(float dt);
  void draw();
  bool isHopping() const { return current != target; }

  kavrion::video::Sprite flagSprite;
  kavrion::video::Sprite shadowSprite;
  int32_t current = kNowhere;
  float progress = 0.0f;
  int32_t target = kNowhere;

 private:
  void placeBoth(const kavrion::Point& at);
};

class WorldMap {
 public:
  static constexpr int32_t kWaterRegions = 3;
  static constexpr int32_t kAmbientOverlays = 8;
  static constexpr int32_t kProgressOverlays = 20;
  static constexpr float kFullTurn = 6.2831855f;
  static constexpr float kMaxScrollSpeed = 3.0f;  // map fractions per second
  static constexpr const char* kMapAtlas = "interface/map.tai";
  static constexpr const char* kOverlaysAtlas = "interface/map_overlays.tai";
  // Where the interface window's avatar lies on the screen.
  static constexpr int32_t kAvatarLeft = 37, kAvatarTop = 149, kAvatarRight = 153,
                           kAvatarBottom = 268;
  static constexpr const char* kTutorialLine1 = "map01_02_dlg02_podha_lim_normal";
  static constexpr const char* kTutorialLine2 = "map03_01_dlg02_podha_lim_normal";
  static constexpr const char* kTutorialLine2End = "map03_01_dlg03_podha_lim_normal";
  static constexpr const char* kTutorialLine3 = "map04_01_dlg02_podha_lim_wonder";
  static constexpr const char* kFirstAchievementDialog = "map01_02_dlg";

  explicit WorldMap(WorldMapHost& host);
  ~WorldMap();
  WorldMap(const WorldMap&) = delete;
  WorldMap& operator=(const WorldMap&) = delete;

  // Each time the world map screen is entered.
  void open();
  // cursor in screen pixels; the far pointer while a dialog line shows.
  void update(float dt, const kavrion::Point& cursor);
  void draw();

  // The scroll offset: a map pixel p shows at p - offset; the view kept so that
  // the map covers the screen.
  kavrion::Point clampView();
  void centreOnFlag();
  void refreshLevelPoints();
  void refreshProgressOverlays();
  void checkProgress();
  void openNextLevel();
  void updateTooltip(float dt, const MapCursor& mapCursor);

  // The map picture's size; the screen's without the picture.
  int32_t mapWidth() const;
  int32_t mapHeight() const;
  // The first choosable point under the map pixel in index order; -1 for none.
  int32_t pointAt(const MapCursor& mapCursor) const;
  // The key of the line the dialogs show now, and of the one shown before it.
  const kavrion::String& shownLineKey() const { return shownKey_; }
  const kavrion::String& previousLineKey() const { return previousKey_; }

  WorldMapUI* ui = nullptr;  // counted
  kavrion::video::Sprite mapSprite;
  kavrion::game::strategy::WaterCaustics water[kWaterRegions];
  kavrion::video::Sprite* ambientOverlays[kAmbientOverlays] = {};
  kavrion::video::Sprite* progressOverlays[kProgressOverlays] = {};
  kavrion::Vector2 view{0.75f, 0.5f};
  kavrion::Vector2 velocity;
  kavrion::Vector2 dragPrevious;
  float dragStep = 0.0f;
  float pulsePhase = 0.0f;
  MapLevelPoint points[MapLevelPoint::kCount];
  MapFlag flag;

 private:
  kavrion::Point screenSize() const;
  // Follows the dialog lines: the shown key and the one before it.
  void noteDialogLine();
  bool isDialogLineShown() const;
  void startDialog(const char* key);
  // The pointer, keys and stick of a frame without a dialog line.
  void takeInput(float dt, const kavrion::Point& cursor, const MapCursor& mapCursor);
  void startLevel(int32_t index);
  // Step 13 and the tutorial table; true when the frame ends there.
  bool startAchievementDialog();
  void aimTutorialPointer(const kavrion::Point& offset);
  int32_t gradeOf(int32_t index) const;

  WorldMapHost& host_;
  kavrion::String shownKey_;
  kavrion::String previousKey_;
};

}  // namespace orvu
