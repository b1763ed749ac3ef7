// orvu::ContextMenuButton: the icon by object class and action, the hover, the click and the draw.
#include "orvu/hud/ContextMenuButton.h"

#include <cmath>
#include <cstdlib>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelTemple.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::video::Sprite;
using kavrion::video::TextureAtlas;

// Places, colours and draws one button of a ring menu. update turns the angle into positions, has
// setIcon choose the icon from a table by object class and action, and then tests the pointer
// against the icon and darkens the sprites if needed. The order inside update matters: the hit
// test reads the icon's new position, and the colouring starts from the ringColour that setIcon
// has just stored. draw relies on what the last update left in the three sprites.
constexpr const char* kAtlas = "interface/ingame_new";

// Action numbers are reused between classes: 256 stands in bakery, construction place, market and
// temple rows with different icons. A row therefore has to match on both class and action.
struct IconRow {
  IconClass objectClass;  // kOther: any class
  uint32_t action;
  uint32_t affordable, unaffordable;
  float scale;
};

// Checked in order; the first row of the class (or of any class) and the action wins.
constexpr IconRow kIconRows[] = {
    {IconClass::kOther, act::kActionRepair, 40, 41, 1.0f},
    {IconClass::kOther, act::kActionUpgrade, 42, 43, 1.0f},
    {IconClass::kOther, act::kActionDestroy, 44, 45, 1.0f},
    {IconClass::kBakery, 256, 65, 66, 0.76f},
    {IconClass::kBakery, 512, 65, 66, 0.88f},
    {IconClass::kBakery, 1024, 65, 66, 1.0f},
    {IconClass::kConstructionPlace, 16384, 34, 35, 1.0f},  // grove
    {IconClass::kConstructionPlace, 256, 38, 39, 1.0f},    // bakery
    {IconClass::kConstructionPlace, 512, 28, 29, 1.0f},    // hut
    {IconClass::kConstructionPlace, 1024, 36, 37, 1.0f},   // statue
    {IconClass::kConstructionPlace, 2048, 34, 35, 1.0f},   // oil grove
    {IconClass::kConstructionPlace, 4096, 32, 33, 1.0f},   // arable
    {IconClass::kConstructionPlace, 8192, 30, 31, 1.0f},   // quarry
    {IconClass::kMarket, 256, 69, 70, 1.0f},
    {IconClass::kMarket, 512, 67, 68, 1.0f},
    {IconClass::kMarket, 1024, 65, 66, 1.0f},
    {IconClass::kMarket, 2048, 69, 70, 0.76f},
    {IconClass::kMarket, 4096, 67, 68, 0.76f},
    {IconClass::kMarket, 8192, 65, 66, 0.76f},
    {IconClass::kTemple, 256, 69, 70, 1.0f},
    {IconClass::kTemple, 512, 69, 70, 0.88f},
    {IconClass::kTemple, 1024, 69, 70, 0.76f},
};

kavrion::video::Color darkened(kavrion::video::Color colour) {
  kavrion::video::Color dark = colour.scale(ContextMenuButton::kDarken);
  // Set after the scaling, so the result is opaque whatever the scaling did to the alpha.
  dark.setAlpha(255);
  return dark;
}

}  // namespace

bool isWithinRadius(const kavrion::Point& point, const kavrion::Point& centre, int32_t radius) {
  if (radius < 0) return false;
  const int64_t r = radius;
  const int64_t dx = int64_t{point.x} - centre.x;
  const int64_t dy = int64_t{point.y} - centre.y;
  // Far points are out before their squares could overflow.
  if (std::llabs(dx) > r || std::llabs(dy) > r) return false;
  // With radius 5, offsets 3 and 4 give 25 <= 25 and are inside. Offsets 4 and 4 pass the box
  // check above but give 32 and are outside.
  return dx * dx + dy * dy <= r * r;
}

ContextMenuButton::ContextMenuButton(ObjectContextMenu& owner)
    : Sprite(TextureAtlas::load(kAtlas)),
      ring(TextureAtlas::load(kAtlas)),
      icon(TextureAtlas::load(kAtlas)),
      menu(owner) {
  hud::showCentredFrame(*this, kFrameButton);
  hud::showCentredFrame(ring, kFrameRing);
  ring.blendMode = kavrion::video::kBlendModeVertexColour;
  // The ring's frame only fills the icon until the first update picks the real one.
  hud::showCentredFrame(icon, kFrameRing);
}

ContextMenuButton::~ContextMenuButton() = default;

// A null object fails each cast and ends as kOther, so it still gets the icons shared by all
// classes.
IconClass ContextMenuButton::iconClassOf(const GameLevelObject* object) {
  if (dynamic_cast<const LevelBakery*>(object)) return IconClass::kBakery;
  if (dynamic_cast<const LevelConstructionPlace*>(object)) return IconClass::kConstructionPlace;
  if (dynamic_cast<const LevelMarket*>(object)) return IconClass::kMarket;
  if (dynamic_cast<const LevelTemple*>(object)) return IconClass::kTemple;
  return IconClass::kOther;
}

// For a market with action 512 that is not affordable, the bakery and construction place rows for
// 512 are skipped by class, and the market row gives frame 68 at scale 1.
ButtonIcon ContextMenuButton::iconFor(IconClass objectClass, uint32_t action, bool affordable) {
  for (const IconRow& row : kIconRows) {
    if (row.action != action) continue;
    if (row.objectClass != IconClass::kOther && row.objectClass != objectClass) continue;
    return {affordable ? row.affordable : row.unaffordable, row.scale};
  }
  return {kFrameNoIcon, 1.0f};
}

void ContextMenuButton::setIcon(bool affordable) {
  const ButtonIcon chosen = iconFor(iconClassOf(menu.object), action, affordable);
  hud::showCentredFrame(icon, chosen.frame);
  icon.scaleX = icon.scaleY = chosen.scale;
  // Only stored here; update copies it into the ring each time, so the darkening never builds up
  // from one frame to the next.
  ringColour = affordable ? kAffordableRing : kUnaffordableRing;
}

bool ContextMenuButton::update(const kavrion::Point& pointer, bool affordable, float dt) {
  // Screen y grows downwards. At angle pi the sine is about 0 and the cosine -1, which puts the
  // button 120 above the centre; at 3/2 pi the sine of the negated angle is 1, which puts it 120
  // to the right.
  const float theta = -angle;
  const float s = std::sin(theta), c = std::cos(theta);
  positionX = centre.x + static_cast<int32_t>(float(kButtonRadius) * s);
  positionY = centre.y + static_cast<int32_t>(float(kButtonRadius) * c);
  const int32_t ringX = centre.x + static_cast<int32_t>(float(kIconRadius) * s);
  const int32_t ringY = centre.y + static_cast<int32_t>(float(kIconRadius) * c);
  ring.positionX = icon.positionX = ringX;
  ring.positionY = icon.positionY = ringY;
  Sprite::update(dt);
  setIcon(affordable);
  const kavrion::video::TextureAtlasImage* image = currentImage();
  // The hit circle is half the button sprite's width but is centred on the icon: a sprite 80 wide
  // gives a radius of 40. Without an image the radius is 0 and only the icon's exact point hits.
  const int32_t half = image ? image->width / 2 : 0;
  const bool hit = isWithinRadius(pointer, iconPosition(), half);
  ring.colour = ringColour;
  icon.colour = kavrion::video::kWhite;
  // An unaffordable button keeps its full colours whether or not the pointer is on it; its ring
  // colour and icon frame already set it apart.
  if (!hit && affordable) {
    ring.colour = darkened(ring.colour);
    icon.colour = darkened(icon.colour);
  }
  ring.update(dt);
  icon.update(dt);
  return hit;
}

// Does not look at action, so leaving out a button whose action is 0 is up to the caller.
void ContextMenuButton::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  renderer->drawSprite(ring);
  renderer->drawSprite(icon);
  renderer->drawSprite(*this);
}

}  // namespace orvu
