// orvu::Level20Doors: its lamps follow the ball columns; all done, it opens.
#include "orvu/objects/Level20Doors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

namespace {

// Two steps of 0.5 add up to a full fade in about one second, before rounding.
constexpr float kLampRate = 0.5f;  // per step; two steps a frame
constexpr uint32_t kLampSteps = 2;

// Goes through the byte form that alpha uses, so the second step starts from a value the sprite
// itself could hold.
float lampStep(float opacity, float change) {
  return float(opacityByte(opacity + change)) / 255.0f;
}

}  // namespace

// Indexed like the lamps and their frames: column type 2 lights lamp frame 13 and glow frame 29.
const char* const Level20Doors::kColumnTypes[kLamps] = {
    "questcolumnwithballr", "questcolumnwithballg", "questcolumnwithballb", "questcolumnwithballp"};

float Level20Doors::sharedTime = 0.0f;

Level20Doors::Level20Doors(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  for (uint32_t i = 0; i < kLamps; ++i) {
    lamps[i] = kavrion::video::Sprite(kavrion::video::TextureAtlas::load(kLampAtlas));
    lamps[i].setFrame(kLampFrame + i);
    lamps[i].alpha = 0;
    glows[i] = kavrion::video::Sprite(kavrion::video::TextureAtlas::load(kLampAtlas));
    glows[i].setFrame(kGlowFrame + i);
    glows[i].alpha = 0;
    glows[i].blendMode = kavrion::video::kBlendModeAdditive;
  }
  open = subtype != 0;
  // Places the doors again now that the lamps exist. A virtual call made from the base constructor
  // could not reach this class's setScreenPosition.
  setCellPosition(cell);
}

Level20Doors::~Level20Doors() {
  // Each column held was retained in setColumn, so the references must be given back here.
  for (uint32_t i = 0; i < kLamps; ++i) setColumn(i, nullptr);
}

Level20Doors* Level20Doors::createFromXml(const pugi::xml_node& node) {
  return createAs<Level20Doors>(node);
}

// The only place that changes a column pointer, keeping one reference for each non-null entry. The
// new column is retained before the old one is released.
void Level20Doors::setColumn(uint32_t index, LevelQuestColumnWithBall* column) {
  if (columns[index] == column) return;
  if (column) column->retain();
  if (columns[index]) columns[index]->release();
  columns[index] = column;
}

void Level20Doors::update(float dt) {
  GameLevelObject::update(dt);
  LevelServices* owner = levelServices();
  if (!owner) return;
  for (uint32_t i = 0; i < kLamps; ++i) {
    // A column on its way out no longer lights its lamp.
    if (columns[i] && columns[i]->markedForRemoval) setColumn(i, nullptr);
    // A lamp keeps the column it found, so the level's list is searched only for lamps still
    // without one. The first match wins.
    if (columns[i]) continue;
    for (GameLevelObject* object : owner->objectList()) {
      auto* column = dynamic_cast<LevelQuestColumnWithBall*>(object);
      if (column && !column->markedForRemoval &&
          std::strcmp(column->typeName.c_str(), kColumnTypes[i]) == 0) {
        setColumn(i, column);
        break;
      }
    }
  }
  sharedTime += dt;
  // Swings between 0 and 0.5, so a glow reaches at most half its lamp's opacity.
  const float w = std::sin(sharedTime) * 0.25f + 0.25f;
  // Discards the fade the base update just computed; from here the highlight comes from the
  // columns alone.
  hoverFade = 0.0f;
  bool allDone = true;
  for (uint32_t i = 0; i < kLamps; ++i) {
    const LevelQuestColumnWithBall* column = columns[i];
    // A lamp without a column keeps its opacity and does not hold the doors shut.
    if (!column) continue;
    // Pointing at a column lights the doors too.
    hoverFade = std::max(hoverFade, column->hoverFade);
    // The destroyed flag stands for a column still without its ball: its lamp fades out and the
    // doors stay closed.
    const float change = column->destroyed ? -kLampRate * dt : kLampRate * dt;
    if (column->destroyed) allDone = false;
    float opacity = float(lamps[i].alpha) / 255.0f;
    for (uint32_t step = 0; step < kLampSteps; ++step) opacity = lampStep(opacity, change);
    lamps[i].alpha = opacityByte(opacity);
    glows[i].alpha = opacityByte(opacity * w);
  }
  // The open flag makes this happen once. Nothing here clears it, so a column that changes later
  // does not close the doors.
  if (allDone && !open) {
    open = true;
    if (mainSprite) mainSprite->playAnimation(kOpenAnimation, 1.0f, false);
    if (shadowSprite) shadowSprite->playAnimation(kOpenAnimation, 1.0f, false);
  }
}

void Level20Doors::setScreenPosition(const Point& point) {
  LevelDecoration::setScreenPosition(point);
  // The lamps sit on the doors' cell point itself, without the shift.
  for (uint32_t i = 0; i < kLamps; ++i) {
    for (kavrion::video::Sprite* s : {&lamps[i], &glows[i]}) {
      s->positionX = point.x;
      s->positionY = point.y;
    }
  }
}

void Level20Doors::draw(int32_t layer) {
  GameLevelObject::draw(layer);
  // Lamps belong to the main layer only and disappear as soon as the doors start to open, not when
  // the animation ends.
  if (layer != act::kLayerMain || open) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  for (kavrion::video::Sprite& lamp : lamps) {
    renderer->drawSprite(lamp);
    drawHoverHighlight(&lamp);
  }
  // Drawn in a second pass so that the additive glows brighten all the lamps beneath them.
  for (kavrion::video::Sprite& glow : glows) renderer->drawSprite(glow);
}

}  // namespace orvu
