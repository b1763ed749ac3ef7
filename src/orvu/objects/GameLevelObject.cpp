// orvu::GameLevelObject: the successor, the hover highlight, the anti-fog, the element and damage.
#include "orvu/objects/GameLevelObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/LifeProgressShower.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
using kavrion::game::strategy::CellRect;

namespace {

// Shifts and radii come from level files; kept well inside the int32 range of
// their squares and wider than the grid in either direction.
constexpr int32_t kAntiFogExtent = 64;
// Compared with the squared distance in radii. With a radius of 4 on one axis, a cell 3 away gives
// 9 / 16 = 0.5625 and is inside, while one 4 away gives 1 and is outside.
constexpr float kAntiFogInside = 0.85f;
// Stretches distances before they are divided by the radius, so the value 1 is reached at about
// 0.94 of the radius.
constexpr float kAntiFogDistanceScale = 1.0625f;
constexpr float kHoverFadeRate = 4.0f;  // a quarter of a second either way

int32_t clampExtent(int32_t v, int32_t low) {
  return std::clamp(v, low, kAntiFogExtent);
}

// Grows the rectangle to take in the sprite as drawn; a null sprite or one without an image leaves
// it unchanged.
void widen(ScreenRect& rect, const kavrion::video::Sprite* sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite ? sprite->currentImage() : nullptr;
  if (!image) return;
  const kavrion::Matrix3 m = sprite->getTransform();
  // Where the image is drawn: its stored rectangle at its offset (a packed atlas
  // places most images by their pivot, so the offsets are rarely zero).
  const float x0 = float(image->offsetX), y0 = float(image->offsetY);
  const float x1 = x0 + float(image->x2 - image->x1), y1 = y0 + float(image->y2 - image->y1);
  for (const kavrion::Vector2& corner : {kavrion::Vector2{x0, y0}, kavrion::Vector2{x1, y0},
                                         kavrion::Vector2{x0, y1}, kavrion::Vector2{x1, y1}}) {
    // All four corners are transformed and each is tested against all four sides, because a
    // rotated or mirrored sprite can turn any corner into the outermost one.
    const kavrion::Vector2 p = m.transform(corner);
    const int32_t x = int32_t(std::floor(p.x)), y = int32_t(std::floor(p.y));
    rect.left = std::min(rect.left, x);
    rect.top = std::min(rect.top, y);
    rect.right = std::max(rect.right, x);
    rect.bottom = std::max(rect.bottom, y);
  }
}

}  // namespace

GameLevelObject::GameLevelObject(const Point& cell, const Point& footprint)
    : LevelObject(cell, footprint) {
  setProgressShower(new LifeProgressShower(true));
}

GameLevelObject::~GameLevelObject() {
  setSuccessor(nullptr);
}

void GameLevelObject::setSuccessor(GameLevelObject* object) {
  // The new object is retained before the old one is released. If both are the same object, the
  // other order could destroy it in between.
  if (object) object->retain();
  if (successor) successor->release();
  successor = object;
}

bool GameLevelObject::saveXML(pugi::xml_node& node) {
  // Only fog fighters write these attributes; for the rest, reading finds none and falls back to
  // false and zeros. The names must match those in readFogFighterAttributes.
  if (fogFighterAttribute) {
    node.append_attribute("fogfighter") = "true";
    char text[16];
    const struct {
      const char* name;
      int32_t value;
    } values[] = {{"antifogshiftx", antiFogShift.x},
                  {"antifogshifty", antiFogShift.y},
                  {"antifogradiusx", antiFogRadius.x},
                  {"antifogradiusy", antiFogRadius.y}};
    for (const auto& v : values) {
      // Sixteen characters hold any int32_t, at most eleven with the sign, plus the terminator.
      // pugixml copies the text, so one buffer serves all four values.
      std::snprintf(text, sizeof text, "%d", v.value);
      node.append_attribute(v.name) = text;
    }
  }
  return LevelObject::saveXML(node);
}

void GameLevelObject::update(float dt) {
  LevelServices* owner = levelServices();
  // Decorations and objects with an action running do not light up. Without level services nothing
  // counts as hovered, so the highlight fades out.
  const bool hovered = owner && !decoration && !running && owner->isHovered(this);
  hoverFade += (hovered ? kHoverFadeRate : -kHoverFadeRate) * dt;
  hoverFade = std::clamp(hoverFade, 0.0f, 1.0f);
  LevelObject::update(dt);
  if (actionButton) actionButton->update(dt, owner ? owner->pointerPosition() : Point{});
}

void GameLevelObject::tick(float dt) {
  // A negative timer means no growth is under way. setFogFighterActive(false) sets it to 1, and it
  // runs down in seconds.
  if (antiFogGrowthTimer >= 0.0f) {
    antiFogGrowthTimer -= dt;
    // With 0.25 s left the factor is 0.75, so a radius of 8 stands at 6. The step that takes the
    // timer below zero is clamped to 1, which leaves exactly the full radius.
    const float f = std::clamp(1.0f - antiFogGrowthTimer, 0.0f, 1.0f);
    currentAntiFogRadius = {int32_t(float(antiFogRadius.x) * f),
                            int32_t(float(antiFogRadius.y) * f)};
    if (LevelServices* owner = levelServices()) owner->recomputeFog();
  }
  LevelObject::tick(dt);
}

void GameLevelObject::finishAction() {
  LevelObject::finishAction();
  // Posted after the base class has finished the action, so listeners find the object in its
  // finished state.
  postLevelEvent(LevelEvent(kEventWorkerFinishWork, cell.x, cell.y));
}

void GameLevelObject::loadXML(const pugi::xml_node& node) {
  LevelObject::loadXML(node);
  readFogFighterAttributes(node);
  // The index counts only when x or y is missing. One off the grid is logged and the cell stays as
  // it was.
  if ((!node.attribute("x") || !node.attribute("y")) && node.attribute("position")) {
    const int32_t index = node.attribute("position").as_int(0);
    if (index >= 0 && index < LevelGrid::kCellCount) {
      setCellPosition(LevelGrid::cellCoords(index));
    } else {
      kavrion::log("%s: position %d is off the grid", "orvu::GameLevelObject::loadXML", index);
    }
  }
  if (!fogFighterAttribute) return;
  const bool destroyed = startsTrue(node.attribute("destroyed").value());
  const bool named = std::strcmp(node.name(), "building") == 0 ||
                     std::strcmp(node.name(), "construction") == 0;
  // The cell is settled by now, as the immediate fog recomputation needs. Buildings and
  // constructions clear fog unless destroyed, other elements only as decorations.
  if (decoration || (named && !destroyed)) setFogFighterActive(true);
}

void GameLevelObject::readFogFighterAttributes(const pugi::xml_node& node) {
  fogFighterAttribute = startsTrue(node.attribute("fogfighter").value());
  // Shifts may point either way and are held to -64..64, radii to 0..64. A shift of -100 becomes
  // -64, and a missing radius becomes 0, which the inside tests treat as no area.
  antiFogShift = {clampExtent(node.attribute("antifogshiftx").as_int(0), -kAntiFogExtent),
                  clampExtent(node.attribute("antifogshifty").as_int(0), -kAntiFogExtent)};
  antiFogRadius = {clampExtent(node.attribute("antifogradiusx").as_int(0), 0),
                   clampExtent(node.attribute("antifogradiusy").as_int(0), 0)};
}

// Call this after the attributes are read, since it copies the flag and the radius. An immediate
// start recomputes the fog here; otherwise the radius starts at zero and tick grows it,
// recomputing as it goes.
void GameLevelObject::setFogFighterActive(bool immediately) {
  fogFighter = fogFighterAttribute;
  if (immediately) {
    currentAntiFogRadius = antiFogRadius;
    if (LevelServices* owner = levelServices()) owner->recomputeFog();
  } else {
    currentAntiFogRadius = {0, 0};
    antiFogGrowthTimer = 1.0f;
  }
}

// Uses the current radius, so the rectangle grows along with the area. Cell (10, 8) with shift (1,
// 0) and radius (3, 2) gives (8, 6) to (14, 10).
CellRect GameLevelObject::getAntiFogRect() const {
  const Point c = {cell.x + antiFogShift.x, cell.y + antiFogShift.y};
  return {c.x - currentAntiFogRadius.x, c.y - currentAntiFogRadius.y,
          c.x + currentAntiFogRadius.x, c.y + currentAntiFogRadius.y};
}

// Tests an ellipse of the full radius, not the current one, so a point counts as inside while the
// area is still growing. The first check also prevents a division by zero.
bool GameLevelObject::isPointInAntiFog(const kavrion::Vector2& point) const {
  if (antiFogRadius.x <= 0 || antiFogRadius.y <= 0) return false;
  const float dx = point.x - float(cell.x + antiFogShift.x);
  const float dy = point.y - float(cell.y + antiFogShift.y);
  const float rx = float(antiFogRadius.x), ry = float(antiFogRadius.y);
  return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= kAntiFogInside;
}

bool GameLevelObject::isCellInAntiFog(const Point& c) const {
  if (antiFogRadius.x <= 0 || antiFogRadius.y <= 0) return false;
  // Cells of files and the grid stay far below the range of these squares.
  const int64_t dx = int64_t(c.x) - (cell.x + antiFogShift.x);
  const int64_t dy = int64_t(c.y) - (cell.y + antiFogShift.y);
  const float rx = float(antiFogRadius.x), ry = float(antiFogRadius.y);
  return float(dx * dx) / (rx * rx) + float(dy * dy) / (ry * ry) <= kAntiFogInside;
}

// A squared measure against the current radius: 4 cells away at radius 8 gives (4 x 1.0625 / 8)
// squared, about 0.28. A radius still at zero answers FLT_MAX, farther than any real point.
float GameLevelObject::getAntiFogDistance(const kavrion::Vector2& point) const {
  if (currentAntiFogRadius.x <= 0 || currentAntiFogRadius.y <= 0) return FLT_MAX;
  const float dx = (point.x - float(cell.x + antiFogShift.x)) * kAntiFogDistanceScale;
  const float dy = (point.y - float(cell.y + antiFogShift.y)) * kAntiFogDistanceScale;
  const float rx = float(currentAntiFogRadius.x), ry = float(currentAntiFogRadius.y);
  return dx * dx / (rx * rx) + dy * dy / (ry * ry);
}

void GameLevelObject::draw(int32_t layer) {
  LevelObject::draw(layer);
  // Drawn after the base class, so the highlight lies over the normal picture; a fade too faint to
  // see is skipped.
  if (layer == kavrion::game::strategy::kLayerMain && mainSprite && hoverFade > 0.01f) {
    drawHoverHighlight(mainSprite);
  }
}

void GameLevelObject::drawHoverHighlight(kavrion::video::Sprite* sprite) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!sprite || !renderer) return;
  // The highlight is the same sprite drawn a second time, so its blend mode, alpha and colour are
  // saved here and put back afterwards. Otherwise the next normal draw would use the highlight's
  // values.
  const int32_t blend = sprite->blendMode;
  const uint8_t alphaByte = sprite->alpha;
  const kavrion::video::Color tint = sprite->colour;
  // The highlight follows the sprite's own opacity: alpha 255 at a half fade gives 127.
  const float a = float(alphaByte) / 255.0f * hoverFade * 255.0f;
  sprite->blendMode = kavrion::video::kBlendModeScreen;
  sprite->alpha = uint8_t(std::clamp(int32_t(a), 0, 255));
  sprite->colour = kavrion::video::Color::modulate(tint, kavrion::video::kWhite);
  renderer->drawSprite(*sprite);
  sprite->blendMode = blend;
  sprite->alpha = alphaByte;
  sprite->colour = tint;
}

bool GameLevelObject::damage(float /*amount*/) { return false; }

bool GameLevelObject::isReadyForRemoval() const {
  if (!markedForRemoval) return false;
  // A marked object stays until both resource lists are empty. The loop goes over pointers, so the
  // lists are not copied.
  for (const auto& list : {&pendingSpend, &pendingGain}) {
    if (!kavrion::game::strategy::isResourceListEmpty(*list)) return false;
  }
  return true;
}

ScreenRect GameLevelObject::getSpriteBounds() const {
  ScreenRect rect = kEmptyScreenRect;
  widen(rect, groundSprite);
  widen(rect, mainSprite);
  return rect;
}

bool GameLevelObject::getHoverTooltipAnchor(Point* anchor) const {
  const LevelServices* owner = levelServices();
  if (decoration || (owner && owner->isObjectBusy(this))) return false;
  const ScreenRect bounds = getSpriteBounds();
  // Empty bounds anchor at the button itself.
  const int64_t height = bounds.isEmpty() ? 0 : int64_t(bounds.bottom) - bounds.top;
  const Point button = getActionButtonPosition();
  // The anchor lies three tenths of the sprite height above the button: button y 200 and height
  // 100 give 170. A caller passing null still learns whether a tooltip is due.
  if (anchor) *anchor = {button.x, int32_t(int64_t(button.y) - height * 3 / 10)};
  return true;
}

void GameLevelObject::copyTooltipText(char* out, const char* text) {
  // The buffer must hold kTooltipTextSize bytes; longer text is cut and still terminated.
  if (out) std::snprintf(out, kTooltipTextSize, "%s", text ? text : "");
}

void GameLevelObject::placeActionPoints(
    std::vector<kavrion::game::strategy::ActionPoint>& points) const {
  // Adds as unsigned, because overflow of signed integers is undefined and the shifts are not
  // limited here.
  const auto wrapped = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
  // The stored cells are absolute, so they have to be placed again whenever the object's cell
  // changes.
  for (auto& p : points) p.cell = {wrapped(cell.x, p.shift.x), wrapped(cell.y, p.shift.y)};
}

}  // namespace orvu
