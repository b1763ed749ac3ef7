// orvu::WorldMap: the points, the flag, the view, the input, the tooltips and the
// map's tutorial.
#include "orvu/frontend/WorldMap.h"

#include <cmath>
#include <cstring>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/LevelNumber.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/WorldMapHost.h"
#include "orvu/frontend/WorldMapUI.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/TutorialAim.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::String;
using kavrion::video::Sprite;
using kavrion::video::TextureAtlas;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;
namespace keyboard = kavrion::input::keyboard;

// A release divides by the time of the last drag step only when that time is above this, which
// keeps a plain click from dividing by zero.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.1415927f;
constexpr int32_t kBlendAdditive = 2;
constexpr uint32_t kPadFirstPressed = 128;
constexpr uint32_t kPadFirstReleased = 0;
constexpr uint32_t kKeyLeftPressed = 0x8025;
constexpr uint32_t kKeyUpPressed = 0x8026;
constexpr uint32_t kKeyRightPressed = 0x8027;
constexpr uint32_t kKeyDownPressed = 0x8028;
// Lies beyond any point of the map. MapCursor holds 64 bits, so adding the view's offset to it
// does not overflow.
constexpr Point kFarPointer = {2147483647, 2147483647};
constexpr int32_t kTooltipAbovePoint = 25;
constexpr int32_t kStatusTooltipGap = 20;
constexpr int32_t kLastStatusWithNext = 8;  // statuses 9 and 10 have no next one

// Main-level positions; the alternative point i + 40 stands shifted from point i.
constexpr Point kMainPositions[MapLevelPoint::kMainCount] = {
    {149, 328},   {304, 206},   {537, 212},   {769, 230},   {971, 259},  {1000, 415},  {1197, 345},
    {1366, 250},  {1478, 121},  {1667, 226},  {1793, 391},  {1627, 465}, {1455, 593},  {1380, 730},
    {1109, 697},  {944, 822},   {719, 765},   {476, 750},   {248, 741},  {211, 891},   {196, 1103},
    {409, 1188},  {641, 1165},  {871, 1187},  {1065, 1250}, {813, 1331}, {624, 1388},  {432, 1480},
    {366, 1660},  {231, 1753},  {526, 1885},  {723, 1759},  {937, 1671}, {1186, 1660}, {1208, 1830},
    {1429, 1871}, {1699, 1859}, {1771, 1703}, {1844, 1567}, {1547, 1558}};
// Point 41 belongs to point 1 at (304, 206) and so stands at (278, 176).
constexpr Point kAlternativeShift = {-26, -30};

// The pennant frames (at rest) and glow frames of a kind by status open,
// completed, gold.
struct PointKind {
  uint32_t base;
  uint32_t pennant[3];
  uint32_t glow[3];
};
// The frames of a status lie in a run of four: pennant at rest, pennant under the cursor, glow,
// pennant held down. MapLevelPoint::update counts from the glow frame, so each glow here must stay
// two above its pennant, as with 20 and 22.
constexpr PointKind kEndPoint = {19, {20, 24, 28}, {22, 26, 30}};
constexpr uint32_t kAlternativeEndBase = 45;
constexpr PointKind kMainPoint = {32, {33, 37, 41}, {35, 39, 43}};
constexpr PointKind kAlternativePoint = {45, {46, 50, 54}, {48, 52, 56}};

const PointKind& kindOf(const MapLevelPoint& point) {
  if (!point.middle) return kEndPoint;
  return point.alternative ? kAlternativePoint : kMainPoint;
}

struct WaterRegion {
  const char* mask;
  int32_t x, y, width, height;
};
constexpr WaterRegion kWaterTable[WorldMap::kWaterRegions] = {
    {"interface/map_mask.dds", 0, 0, 2048, 1339},
    {"interface/map_mask2.dds", 0, 1041, 908, 1007},
    {"interface/map_mask3.dds", 1246, 1168, 769, 611}};
constexpr float kWaterOpacity = 0.25f;
constexpr float kWaterScaling = 0.4f;
constexpr float kWaterSpeed = 12.0f;
constexpr uint32_t kWaterColour = 0xff47c2bcu;

// Overlay i shows while level a is completed (or a is 0) and b is not (or b is
// past the main levels).
struct OverlayKey {
  int32_t a, b;
};
// Neighbouring rows often form a swap: overlay 0 shows until level 7 is completed and overlay 1
// from then on. A b of 40 is past the main levels and so sets no end.
constexpr OverlayKey kOverlayKeys[WorldMap::kProgressOverlays] = {
    {0, 7},   {7, 40},  {0, 9},   {9, 40},  {0, 17},  {17, 40}, {0, 19},
    {19, 40}, {19, 40}, {19, 40}, {19, 40}, {19, 40}, {0, 29},  {29, 40},
    {0, 34},  {0, 34},  {0, 34},  {0, 34},  {34, 40}, {34, 40}};
constexpr int32_t kFirstProgressFrame = 8;
// These index progressOverlays, not atlas frames; the frame of overlay 10 is 18.
constexpr int32_t kPulsingOverlays[] = {10, 11, 16, 17};
constexpr float kPulseFloor = 0.1f;

// The tutorial arrow by the dialog's lines.
struct PointerRow {
  const char* key;
  bool shown;  // the line is shown now, else it was the one shown before
  int32_t anchor;
  float angle;
};
enum PointerAnchor : int32_t { kHidden, kTopRight, kPoint41, kTopLeft };
// The first row that fits decides. A row for a line shown now is compared with the current key,
// the others with the previous one. The angles are radians: 225, 45 and 135 degrees for the three
// visible arrows.
constexpr PointerRow kPointerRows[] = {{WorldMap::kTutorialLine1, true, kTopRight, 3.926991f},
                                       {WorldMap::kTutorialLine1, false, kHidden, 0.0f},
                                       {WorldMap::kTutorialLine2, true, kPoint41, 0.7853982f},
                                       {WorldMap::kTutorialLine2End, false, kHidden, 0.0f},
                                       {WorldMap::kTutorialLine3, true, kTopLeft, 2.3561945f},
                                       {WorldMap::kTutorialLine3, false, kHidden, 0.0f}};
constexpr int32_t kPointerMargin = 320;
constexpr int32_t kPointerTop = 150;

TextureAtlas* load(const char* name) { return TextureAtlas::load(name); }

void place(Sprite& sprite, const Point& at) {
  sprite.positionX = at.x;
  sprite.positionY = at.y;
}

int32_t frameHeight(const Sprite& sprite) {
  // Without a picture the height is 0, and the flag's hop becomes a straight slide.
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  return image ? image->height : 0;
}

// The pennant's hit test of Sprite::hitTest without scale or rotation, in 64 bits.
bool holds(const Sprite& sprite, const MapCursor& cursor) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  if (!image) return false;
  const int64_t x = cursor.x - sprite.positionX + sprite.pivotX - image->offsetX;
  const int64_t y = cursor.y - sprite.positionY + sprite.pivotY - image->offsetY;
  // Both ends count as inside: with x2 - x1 = 10 the local x may be 0 to 10.
  return x >= 0 && x <= image->x2 - image->x1 && y >= 0 && y <= image->y2 - image->y1;
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

UserProfile* currentProfile() {
  return profileStore().userCount() > 0 ? &profileStore().currentUser() : nullptr;
}

}  // namespace

// ---- points

MapPointStatus MapLevelPoint::statusOfGrade(int32_t grade) {
  // Grade 0 is hidden, 1 open, 2 to 4 completed and 5 gold; anything outside 0 to 5 becomes a bare
  // marker.
  if (grade == 0) return kPointHidden;
  if (grade < 0 || grade > 5) return kPointMarker;
  if (grade == 1) return kPointOpen;
  return grade == 5 ? kPointGold : kPointCompleted;
}

Point MapLevelPoint::positionOf(int32_t index) {
  if (index < 0 || index >= kCount) return {};
  if (index < kMainCount) return kMainPositions[index];
  const int32_t main = index - kMainCount;
  // The alternatives of the two end points, 40 and 79, stand exactly on points 0 and 39, which is
  // why draw leaves them out.
  if (main == 0 || main == kMainCount - 1) return kMainPositions[main];
  return {kMainPositions[main].x + kAlternativeShift.x,
          kMainPositions[main].y + kAlternativeShift.y};
}

void MapLevelPoint::init(int32_t index) {
  // Indices 1 to 38 of either row are middle points: 41 gives 1 and is one, 79 gives 39 and is an
  // end. Both flags must be set before kindOf reads them below.
  const int32_t inRow = index % kMainCount;
  middle = inRow >= 1 && inRow <= kMainCount - 2;
  alternative = index >= kMainCount;
  status = kPointHidden;
  hoverFade = 0.0f;
  base = Sprite(load(kAtlas));
  pennant = Sprite(load(kAtlas));
  glow = Sprite(load(kAtlas));
  glow.blendMode = kBlendAdditive;
  const PointKind& kind = kindOf(*this);
  base.setFrame(!middle && alternative ? kAlternativeEndBase : kind.base);
  pennant.setFrame(kind.pennant[0]);
  glow.setFrame(kind.glow[0]);
  const Point at = positionOf(index);
  // The atlas's offsets put each picture's middle on the point.
  for (Sprite* sprite : {&base, &pennant, &glow}) place(*sprite, at);
}

void MapLevelPoint::setStatus(MapPointStatus next) {
  status = next;
  // The sprites keep their old frames here, as update and draw leave early for a hidden point.
  if (status == kPointHidden) return;
  if (status == kPointMarker) {
    pennant.alpha = 0;
    glow.alpha = 0;
    return;
  }
  const PointKind& kind = kindOf(*this);
  // Open gives row 0, completed 1 and gold 2, so these statuses must keep consecutive values in
  // this order.
  const int32_t row = status - kPointOpen;
  pennant.setFrame(kind.pennant[row]);
  glow.setFrame(kind.glow[row]);
  pennant.alpha = 255;
  // This full glow lasts until the next update, which sets the alpha from hoverFade.
  glow.alpha = 255;
}

bool MapLevelPoint::hitTest(const MapCursor& cursor) const {
  return isChoosable() && holds(pennant, cursor);
}

void MapLevelPoint::update(float dt, const MapCursor& cursor) {
  if (status == kPointHidden) return;
  base.update(dt);
  if (status == kPointMarker) return;
  // The glow's frame does not change with the cursor, so it serves as the fixed base. For an open
  // main point it is 35: the pennant takes 33 at rest, 34 under the cursor and 36 while held.
  const uint32_t glowFrame = glow.getFrame();
  if (holds(pennant, cursor)) {
    const bool held = mouse::isLeftButtonDown() || gamepad::isFirstButtonDown();
    pennant.setFrame(held ? glowFrame + 1 : glowFrame - 1);
    // The glow needs one second to reach full strength, and the same to fade after the cursor has
    // gone.
    hoverFade = std::fmin(hoverFade + dt, 1.0f);
  } else {
    pennant.setFrame(glowFrame - 2);
    hoverFade = std::fmax(hoverFade - dt, 0.0f);
  }
  pennant.update(dt);
  glow.setAlpha(hoverFade);
  glow.update(dt);
}

void MapLevelPoint::draw(int32_t index) {
  if (status == kPointHidden) return;
  if (index == kMainCount || index == kCount - 1) return;  // under points 0 and 39
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  renderer->drawSprite(base, nullptr);
  if (status == kPointMarker) return;
  renderer->drawSprite(glow, nullptr);
  renderer->drawSprite(pennant, nullptr);
}

// ---- flag

MapFlag::MapFlag()
    : flagSprite(load(MapLevelPoint::kAtlas)), shadowSprite(load(MapLevelPoint::kAtlas)) {
  flagSprite.playAnimation("flag_object", 1.0f, true);
  shadowSprite.playAnimation("flag_shadow", 1.0f, true);
  // The atlas's offsets stand the pole's foot on the point.
  shadowSprite.colour = kavrion::video::Color(kShadowColour);
}

void MapFlag::placeBoth(const Point& at) {
  place(flagSprite, at);
  place(shadowSprite, at);
}

void MapFlag::jumpTo(int32_t index) {
  // Asking for the point the flag already stands on changes nothing, so a hop under way goes on.
  if (index == current) return;
  // Setting both together leaves update no hop to carry out. With kNowhere the two are equal as
  // well, and the flag is neither updated nor drawn.
  current = target = index;
  if (index != kNowhere) placeBoth(MapLevelPoint::positionOf(index));
}

void MapFlag::moveTo(int32_t index) {
  // A repeated request for the same target must not restart the hop. A different target does
  // restart it, from current and with progress 0.
  if (index == current || index == target) return;
  progress = 0.0f;
  target = index;
}

void MapFlag::update(float dt) {
  if (current == kNowhere && target == kNowhere) return;
  if (current != target) {
    // A hop takes one second whatever the distance.
    progress = std::fmin(progress + dt, 1.0f);
    const Point to = MapLevelPoint::positionOf(target);
    float px = static_cast<float>(to.x), py = static_cast<float>(to.y);
    // A flag that comes from nowhere has no start to slide from, so it rises and lands over its
    // target.
    if (current != kNowhere) {
      const Point from = MapLevelPoint::positionOf(current);
      px = static_cast<float>(from.x) + (px - static_cast<float>(from.x)) * progress;
      py = static_cast<float>(from.y) + (py - static_cast<float>(from.y)) * progress;
    }
    // The sine is 0 at both ends and 1 halfway. From point 1 (304, 206) to point 2 (537, 212) with
    // a flag 100 high, the halfway place is (420.5, 209) lifted by 50, drawn at (420, 159).
    const float s = std::sin(progress * kPi);
    const float h = static_cast<float>(frameHeight(flagSprite));
    placeBoth({static_cast<int32_t>(px), static_cast<int32_t>(py - 0.5f * h * s)});
    // Until this moment current names the old point; afterwards a click on the new one starts its
    // level.
    if (progress >= 1.0f) current = target;
    // The shadow fades out as the flag rises and is full again at landing.
    shadowSprite.setAlpha(1.0f - s);
  }
  flagSprite.update(dt);
  shadowSprite.update(dt);
}

void MapFlag::draw() {
  if (current == kNowhere && target == kNowhere) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  renderer->drawSprite(shadowSprite, nullptr);
  renderer->drawSprite(flagSprite, nullptr);
}

// ---- map

WorldMap::WorldMap(WorldMapHost& host) : mapSprite(load(kMapAtlas)), host_(host) {
  // The interface is given the flag, a member of the map; the destructor releases the interface in
  // its body, before the members go.
  ui = new WorldMapUI(host, flag);
  for (int32_t i = 0; i < kWaterRegions; ++i) {
    const WaterRegion& region = kWaterTable[i];
    water[i].setMask(load(region.mask));
    water[i].position = {region.x, region.y};
    water[i].area = {region.width, region.height};
    water[i].scaling = kWaterScaling;
    water[i].speed = kWaterSpeed;
    water[i].colour = kWaterColour;
    water[i].setOpacity(kWaterOpacity);
  }
  for (int32_t i = 0; i < kAmbientOverlays; ++i) {
    ambientOverlays[i] = new Sprite(load(kOverlaysAtlas));
    ambientOverlays[i]->setFrame(static_cast<uint32_t>(i));
  }
  for (int32_t i = 0; i < kProgressOverlays; ++i) {
    progressOverlays[i] = new Sprite(load(kOverlaysAtlas));
    progressOverlays[i]->setFrame(static_cast<uint32_t>(i + kFirstProgressFrame));
  }
  progressOverlays[10]->blendMode = kBlendAdditive;
  progressOverlays[11]->blendMode = kBlendAdditive;
  for (int32_t i = 0; i < MapLevelPoint::kCount; ++i) points[i].init(i);
}

WorldMap::~WorldMap() {
  for (Sprite*& overlay : progressOverlays) {
    delete overlay;
    overlay = nullptr;
  }
  for (Sprite*& overlay : ambientOverlays) {
    delete overlay;
    overlay = nullptr;
  }
  ui->release();
  ui = nullptr;
}

// With no profile or an index outside the map the grade is 0, the same as a closed level, so
// callers can ask for n without testing it first.
int32_t WorldMap::gradeOf(int32_t index) const {
  const UserProfile* profile = currentProfile();
  if (!profile || index < 0 || index >= MapLevelPoint::kCount) return 0;
  return profile->grade[index];
}

Point WorldMap::screenSize() const {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    const kavrion::video::Rectangle view = renderer->getViewRect();
    // An empty view is not accepted, and the design size stands in for it.
    if (view.width() > 0 && view.height() > 0) return {view.width(), view.height()};
  }
  return {kDesignWidth, kDesignHeight};
}

int32_t WorldMap::mapWidth() const {
  const kavrion::video::TextureAtlasImage* image = mapSprite.currentImage();
  // Falling back to the screen's width keeps the divisions by the map's size from meeting a 0.
  return image && image->width > 0 ? image->width : screenSize().x;
}

int32_t WorldMap::mapHeight() const {
  const kavrion::video::TextureAtlasImage* image = mapSprite.currentImage();
  return image && image->height > 0 ? image->height : screenSize().y;
}

// The view holds the part of the map, as a fraction of its size, that lies at the screen's centre.
// With a screen 1024 wide and a map 2048 wide, view.x = 0.1 gives left = 512 - 204 = 308, a gap at
// the left edge; left becomes 0 and view.x 512 / 2048 = 0.25.
Point WorldMap::clampView() {
  const Point screen = screenSize();
  const int32_t wm = mapWidth(), hm = mapHeight();
  int32_t left = screen.x / 2 - static_cast<int32_t>(static_cast<float>(wm) * view.x);
  int32_t top = screen.y / 2 - static_cast<int32_t>(static_cast<float>(hm) * view.y);
  bool corrected = true;
  if (left < screen.x - wm) {
    left = screen.x - wm;
  } else if (left > 0) {
    left = 0;
  } else {
    corrected = false;
  }
  if (top < screen.y - hm) {
    top = screen.y - hm;
    corrected = true;
  } else if (top > 0) {
    top = 0;
    corrected = true;
  }
  // The view is written back just when an edge stopped it, so later scrolling starts from the
  // edge. Otherwise it keeps its fraction, free of the rounding to whole pixels.
  if (corrected) {
    view.x = static_cast<float>(screen.x / 2 - left) / static_cast<float>(wm);
    view.y = static_cast<float>(screen.y / 2 - top) / static_cast<float>(hm);
  }
  // Adding this offset to a screen position gives the map position; subtracting it leads back.
  return {-left, -top};
}

void WorldMap::centreOnFlag() {
  // The sprite's place is used, not the current point, so this also works in the middle of a hop.
  // The result may lie too near an edge until clampView corrects it.
  view.x = static_cast<float>(flag.flagSprite.positionX) / static_cast<float>(mapWidth());
  view.y = static_cast<float>(flag.flagSprite.positionY) / static_cast<float>(mapHeight());
}

void WorldMap::refreshLevelPoints() {
  for (int32_t i = 0; i < MapLevelPoint::kCount; ++i) {
    points[i].setStatus(MapLevelPoint::statusOfGrade(gradeOf(i)));
  }
}

void WorldMap::refreshProgressOverlays() {
  for (int32_t i = 0; i < kProgressOverlays; ++i) {
    const OverlayKey& key = kOverlayKeys[i];
    const bool after = key.a == 0 || MapLevelPoint::isCompleted(gradeOf(key.a));
    const bool before =
        key.b >= MapLevelPoint::kMainCount || !MapLevelPoint::isCompleted(gradeOf(key.b));
    progressOverlays[i]->setAlpha(after && before ? 1.0f : 0.0f);
  }
}

void WorldMap::openNextLevel() {
  UserProfile* profile = currentProfile();
  if (!profile) return;
  // Two levels can open from the current one: the next in order and the alternative 40 further on.
  // Both are recorded with grade 1, which shows them as open.
  const int32_t cur = profile->currentLevel;
  const int32_t n = cur + 1;
  const int32_t listed = host_.levelCount();
  if (n < 0 || n >= MapLevelPoint::kCount) return;
  const int32_t grade = gradeOf(n);
  // A next level with one of these grades ends the whole step, before the alternative is looked
  // at.
  if (grade == 2 || grade == 5) return;
  LevelStatistics opened;
  opened.grade = 1;
  bool openedOne = false;
  if (grade == 0) {
    // A level without its file stays closed: the flag would stand on a level
    // that cannot start.
    if (n < listed) {
      kavrion::log("%s: level %d opens", "orvu::WorldMap::openNextLevel", n);
      // The result is recorded before the flag moves and the dialog starts; the points themselves
      // are refreshed at the end.
      profile->recordLevelResult(n, opened, nullptr, 0);
      flag.moveTo(n);
      // Dialogs count levels from 1 with two digits: n = 1 gives "map02_01_dlg".
      String key("map%1_01_dlg");
      key.argInt(n + 1, 2, '0');
      startDialog(key.c_str());
      openedOne = true;
    }
  } else {
    // The level was opened earlier, so the flag is set there without a hop or a dialog.
    flag.jumpTo(n);
  }
  const int32_t alternative = cur + MapLevelPoint::kMainCount;
  // The range test is needed because gradeOf also answers 0 for an index outside the map. It lets
  // level 1 open 41, but keeps an alternative level from opening anything 40 further on.
  if (cur >= 0 && cur < MapLevelPoint::kMainCount && gradeOf(alternative) == 0 &&
      alternative < listed) {
    kavrion::log("%s: level %d opens", "orvu::WorldMap::openNextLevel", alternative);
    profile->recordLevelResult(alternative, opened, nullptr, 0);
    refreshLevelPoints();
    return;
  }
  if (openedOne) refreshLevelPoints();
}

void WorldMap::checkProgress() {
  const UserProfile* profile = currentProfile();
  if (!profile) return;
  // The first level whose grade is neither 2 nor 5 decides, and the search ends there. If that is
  // level 5, the next one opens when the current level is 4; with current level 2 nothing happens.
  for (int32_t i = 0; i < MapLevelPoint::kCount; ++i) {
    const int32_t grade = gradeOf(i);
    if (grade == 2 || grade == 5) continue;
    if (i == profile->currentLevel + 1) openNextLevel();
    return;
  }
}

void WorldMap::open() {
  if (ui) ui->settleAvatar(true);
  // The points must show the stored grades before checkProgress, which refreshes them again if it
  // opens a level.
  refreshLevelPoints();
  refreshProgressOverlays();
  const UserProfile* profile = currentProfile();
  const int32_t cur = profile ? profile->currentLevel : UserProfile::kNoLevel;
  if (cur == UserProfile::kNoLevel) {
    checkProgress();
  } else {
    flag.jumpTo(cur);
    centreOnFlag();
    const int32_t grade = gradeOf(cur);
    if (grade == 2 || grade == 5) checkProgress();
  }
  // Repeated because checkProgress may have set the flag on another point. A hop it started has
  // not moved the sprite yet, so the view then begins at the old place.
  centreOnFlag();
  // An update of no duration brings the sprites, tooltip and tutorial arrow into line before the
  // first draw, with a pointer that touches no point.
  update(0.0f, kFarPointer);
  const Point offset = clampView();
  kavrion::log("%s: the flag on %d, hopping to %d; the view at %d,%d", "orvu::WorldMap::open",
               flag.current, flag.target, offset.x, offset.y);
}

bool WorldMap::isDialogLineShown() const {
  const kavrion::game::strategy::DialogSystem* dialogs = levelContext().dialogs;
  return dialogs && dialogs->presenter && dialogs->presenter->isActive();
}

void WorldMap::noteDialogLine() {
  String now;
  if (isDialogLineShown()) {
    const kavrion::game::strategy::DialogSystem& dialogs = *levelContext().dialogs;
    now = dialogs.findLineKey(dialogs.prefix.c_str(), dialogs.line).c_str();
  }
  if (now.equals(shownKey_.c_str())) return;
  // An empty key does not replace the previous one. If line A closes and line B comes later, A
  // stays the previous key through the pause and while B is shown.
  if (!shownKey_.isEmpty()) previousKey_ = shownKey_;
  shownKey_ = now;
}

void WorldMap::startDialog(const char* key) {
  kavrion::game::strategy::DialogSystem* dialogs = levelContext().dialogs;
  if (!dialogs || !dialogs->hasDialog(key)) return;
  dialogs->start(key);
  // Noted at once, so the rest of this frame already sees the new line and not just the next
  // update.
  noteDialogLine();
}

int32_t WorldMap::pointAt(const MapCursor& mapCursor) const {
  // Where pennants overlap the lowest index wins, so a main point goes before an alternative one.
  for (int32_t i = 0; i < MapLevelPoint::kCount; ++i) {
    if (points[i].hitTest(mapCursor)) return i;
  }
  return -1;
}

void WorldMap::startLevel(int32_t index) {
  kavrion::log("%s: level %d starts", "orvu::WorldMap::startLevel", index);
  host_.startLevel(index);
}

void WorldMap::takeInput(float dt, const Point& cursor, const MapCursor& mapCursor) {
  const float wm = static_cast<float>(mapWidth()), hm = static_cast<float>(mapHeight());
  // The branches exclude one another: one call handles a double click, a press, a release, a drag
  // or the scrolling at the edges. The keys and the stick below are added in each case.
  if (mouse::hasEvent(mouse::kDoubleClick)) {
    mouse::takeEvent(mouse::kDoubleClick);
    const int32_t hit = pointAt(mapCursor);
    if (hit >= 0) startLevel(hit);
  } else if (mouse::hasEvent(mouse::kPressed) || gamepad::hasEvent(kPadFirstPressed)) {
    if (mouse::hasEvent(mouse::kPressed)) mouse::takeEvent(mouse::kPressed);
    if (gamepad::hasEvent(kPadFirstPressed)) gamepad::takeEvent(kPadFirstPressed);
    dragPrevious = view;
    // With no drag step yet, a release without movement leaves the map at rest.
    dragStep = 0.0f;
  } else if (mouse::hasEvent(mouse::kReleased) || gamepad::hasEvent(kPadFirstReleased)) {
    if (mouse::hasEvent(mouse::kReleased)) mouse::takeEvent(mouse::kReleased);
    if (gamepad::hasEvent(kPadFirstReleased)) gamepad::takeEvent(kPadFirstReleased);
    if (dragStep > kEpsilon) {
      // The map glides on at the speed of the last drag step: a view moved by 0.01 in 0.02 seconds
      // gives 0.5 of the map per second, before the limit at the end of this method.
      velocity = {(view.x - dragPrevious.x) / dragStep, (view.y - dragPrevious.y) / dragStep};
    } else {
      velocity = {};
    }
    dragPrevious = {};
    dragStep = 0.0f;
    const int32_t hit = pointAt(mapCursor);
    if (hit >= 0) {
      // The first click on a point sends the flag there, and a click once it has arrived starts
      // the level. A click on the point it is still hopping to does nothing.
      if (hit == flag.current) {
        startLevel(hit);
      } else if (hit != flag.target) {
        flag.moveTo(hit);
      }
    }
  } else if (mouse::isLeftButtonDown()) {
    const Point moved = mouse::getDelta();
    dragPrevious = view;
    // Subtracting makes the map follow the pointer. Pixels become fractions of the map: 64 pixels
    // on a map 2048 wide move the view by 0.03125.
    view.x -= static_cast<float>(moved.x) / wm;
    view.y -= static_cast<float>(moved.y) / hm;
    dragStep = dt;
  } else {
    const Point screen = screenSize();
    const double w = screen.x, h = screen.y, x = cursor.x, y = cursor.y;
    // Scrolling starts in the outer 5 percent of the screen, and there just along the middle 40
    // percent of that edge, which leaves the corners out. On a screen 1000 by 800 the left strip
    // is x below 50 with y from 240 to 560.
    if (y >= 0.3 * h && y <= 0.7 * h && x >= 0 && x <= w) {
      if (x < 0.05 * w) velocity.x = std::fmax(velocity.x - dt, -kMaxScrollSpeed);
      if (x > 0.95 * w) velocity.x = std::fmin(velocity.x + dt, kMaxScrollSpeed);
    } else if (x >= 0.3 * w && x <= 0.7 * w && y >= 0 && y <= h) {
      if (y < 0.05 * h) velocity.y = std::fmax(velocity.y - dt, -kMaxScrollSpeed);
      if (y > 0.95 * h) velocity.y = std::fmin(velocity.y + dt, kMaxScrollSpeed);
    }
  }
  const float keyStep = kMaxScrollSpeed * dt;
  // The arrow keys' events are looked at but not taken.
  if (keyboard::hasEvent(kKeyLeftPressed))
    velocity.x = std::fmax(velocity.x - keyStep, -kMaxScrollSpeed);
  if (keyboard::hasEvent(kKeyRightPressed))
    velocity.x = std::fmin(velocity.x + keyStep, kMaxScrollSpeed);
  if (keyboard::hasEvent(kKeyUpPressed))
    velocity.y = std::fmax(velocity.y - keyStep, -kMaxScrollSpeed);
  if (keyboard::hasEvent(kKeyDownPressed))
    velocity.y = std::fmin(velocity.y + keyStep, kMaxScrollSpeed);
  const kavrion::Vector2 stick = gamepad::getRightStick();
  // This limit applies even with the stick at rest, so it also holds the speed left by a quick
  // drag.
  velocity.x = clampf(velocity.x + keyStep * stick.x, -kMaxScrollSpeed, kMaxScrollSpeed);
  velocity.y = clampf(velocity.y + keyStep * stick.y, -kMaxScrollSpeed, kMaxScrollSpeed);
}

void WorldMap::update(float dt, const Point& cursor) {
  noteDialogLine();
  // Before the map's own input, so an event the interface takes no longer reaches takeInput.
  if (ui) ui->update(dt, cursor);
  mapSprite.update(dt);
  for (kavrion::game::strategy::WaterCaustics& region : water) region.time += dt;
  pulsePhase += dt;
  while (pulsePhase >= kFullTurn) pulsePhase -= kFullTurn;
  for (int32_t i = 0; i < kAmbientOverlays; ++i) {
    // Each overlay runs 0.4 radians ahead of the one before it, and its alpha swings between 0.3
    // and 1.
    ambientOverlays[i]->setAlpha(std::sin(0.4f * static_cast<float>(i) + pulsePhase) * 0.35f +
                                 0.65f);
    ambientOverlays[i]->update(dt);
  }
  for (int32_t i : kPulsingOverlays) {
    Sprite& overlay = *progressOverlays[i];
    // The pulse goes no lower than 0.65 - 0.35 = 0.3, above the floor of 0.1. A shown overlay
    // therefore keeps pulsing, while one that refreshProgressOverlays set to 0 stays hidden.
    if (overlay.getAlpha() >= kPulseFloor) overlay.setAlpha(std::sin(pulsePhase) * 0.35f + 0.65f);
  }
  for (Sprite* overlay : progressOverlays) overlay->update(dt);

  // Points, clicks and the tutorial arrow share this one offset, taken before the view moves in
  // this frame.
  const Point offset = clampView();
  const MapCursor mapCursor{static_cast<int64_t>(cursor.x) + offset.x,
                            static_cast<int64_t>(cursor.y) + offset.y};
  for (MapLevelPoint& point : points) point.update(dt, mapCursor);
  flag.update(dt);
  view.x += velocity.x * dt;
  view.y += velocity.y * dt;
  // The share of speed kept falls with the frame time: 0.8 for 0.05 seconds, and nothing from 0.25
  // seconds on, so a long frame cannot reverse the scrolling.
  const float decay = 1.0f - clampf(4.0f * dt, 0.0f, 1.0f);
  velocity.x *= decay;
  velocity.y *= decay;

  // While a dialog line is shown the map takes no input, though a scroll already under way still
  // runs out.
  if (!isDialogLineShown()) takeInput(dt, cursor, mapCursor);
  updateTooltip(dt, mapCursor);
  if (startAchievementDialog()) return;
  aimTutorialPointer(offset);
}

bool WorldMap::startAchievementDialog() {
  // The achievement dialog must not cut into a line being shown, nor come in while the tutorial's
  // first line is the last one seen.
  if (isDialogLineShown() || previousKey_.equals(kTutorialLine1)) return false;
  const AchievementPopups* popups = frontendContext().achievementPopups;
  if (!popups) return false;
  for (const AchievementPopup& popup : popups->popups) {
    if (popup.timer > 0.0f && popup.achievement == 0) {
      startDialog(kFirstAchievementDialog);
      return true;
    }
  }
  return false;
}

void WorldMap::aimTutorialPointer(const Point& offset) {
  TutorialAim* pointer = host_.tutorialPointer();
  if (!pointer) return;
  const bool shown = isDialogLineShown();
  const Point screen = screenSize();
  for (const PointerRow& row : kPointerRows) {
    // If no row fits, the arrow stays as it was last set.
    if (row.shown != shown) continue;
    if (!(row.shown ? shownKey_ : previousKey_).equals(row.key)) continue;
    const Point point41 = MapLevelPoint::positionOf(41);
    switch (row.anchor) {
      case kTopRight: pointer->pointAt({screen.x - kPointerMargin, kPointerTop}, row.angle); break;
      case kPoint41:
        // Point 41 is a place on the map, so the offset is subtracted to keep the arrow on it as
        // the map scrolls; the other two anchors are fixed to the screen.
        pointer->pointAt({point41.x - offset.x, point41.y - offset.y}, row.angle);
        break;
      case kTopLeft: pointer->pointAt({kPointerMargin, kPointerTop}, row.angle); break;
      default: pointer->hide(); break;
    }
    return;
  }
}

void WorldMap::updateTooltip(float dt, const MapCursor& mapCursor) {
  const int32_t status = host_.playerStatus();
  const Point v = cursorViewPosition();
  const Point screen = screenSize();
  int32_t x = 0, y = 0;
  bool placed = false;
  if (v.x >= kAvatarLeft && v.x <= kAvatarRight && v.y >= kAvatarTop && v.y <= kAvatarBottom &&
      status > 0) {
    String text(kavrion::localization::getString("status_tooltip"));
    String name("status_%1");
    // The names count from 0 with two digits, so status 1 reads "status_00".
    name.argInt(status - 1, 2, '0');
    text.replaceFirst("%STATUS_NAME%", kavrion::localization::getString(name.c_str()));
    if (status <= kLastStatusWithNext) {
      String next(kavrion::localization::getString("nextstatus_scres_tooltip"));
      String score("%1");
      score.argUInt(host_.nextStatusScore(), 0, ' ',
                    kavrion::localization::getMagnitudeSeparator().c_str());
      next.replaceFirst("%NEXT_STATUS_SCORES%", score);
      text += "\n";
      text += next;
    }
    // The text goes in before the height is asked for, as the box takes its size from its content.
    // The same order holds for the level tooltip below.
    host_.setTooltipText(text);
    x = kAvatarRight + kStatusTooltipGap;
    y = (kAvatarTop + kAvatarBottom - host_.tooltipHeight()) / 2;
    placed = true;
  } else if (const int32_t j = pointAt(mapCursor); j >= 0) {
    String heading(kavrion::localization::getString("lvl_tooltip"));
    heading.replaceFirst("%LEVEL_NUMBER%", levelNumberText(j));
    const String subtitle(gradeOf(j) == 5 ? "}" : "|");
    const String body(kavrion::localization::getString(
        points[j].status == kPointOpen ? "lvl_tooltip_firstplay" : "lvl_tooltip_replay"));
    host_.setTooltipTitleSubtitleAndText(heading, subtitle, body);
    // Asked for again because the scrolling and the input of this frame may have moved the view
    // since update took its offset.
    const Point offset = clampView();
    const Point at = MapLevelPoint::positionOf(j);
    // The box is centred over the point, with its lower edge 25 pixels above it.
    x = at.x - host_.tooltipWidth() / 2 - offset.x;
    y = at.y - kTooltipAbovePoint - host_.tooltipHeight() - offset.y;
    placed = true;
  } else {
    host_.hideTooltip();
  }
  if (placed) {
    // A box that would stick out at the top is hidden, where pushing it down could cover the point
    // under the cursor.
    if (y < 0) {
      host_.hideTooltip();
    } else {
      const int32_t w = host_.tooltipWidth(), h = host_.tooltipHeight();
      if (x < 0) x = 0;
      // The right edge is tested after the left one, so it wins for a box wider than the screen.
      if (x > screen.x - w) x = screen.x - w;
      if (y > screen.y - h) y = screen.y - h;
      host_.placeTooltip(x, y);
    }
  }
  host_.updateTooltip(dt);
}

void WorldMap::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // Taken anew, since update moves the view after its own clamping and the map must not be drawn
  // past its edge.
  const Point offset = clampView();
  renderer->setOffset(offset.x, offset.y);
  renderer->drawSprite(mapSprite, nullptr);
  for (kavrion::game::strategy::WaterCaustics& region : water) region.draw();
  for (Sprite* overlay : ambientOverlays) renderer->drawSprite(*overlay, nullptr);
  for (Sprite* overlay : progressOverlays) renderer->drawSprite(*overlay, nullptr);
  for (int32_t i = 0; i < MapLevelPoint::kCount; ++i) points[i].draw(i);
  flag.draw();
  // The arrow and the interface are placed in screen coordinates, so the map's offset has to be
  // cleared before they are drawn.
  renderer->setOffset(0, 0);
  host_.drawTutorialPointer();
  if (ui) ui->draw();
}

}  // namespace orvu
