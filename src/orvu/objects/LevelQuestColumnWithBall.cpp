// orvu::LevelQuestColumnWithBall: the ball's glow and the finished quest.
#include "orvu/objects/LevelQuestColumnWithBall.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;

namespace {

// Without a grade it is still to be built.
constexpr uint32_t kUnbuilt = 0;

struct BallColour {
  const char* type;
  uint32_t argb;
};
constexpr BallColour kBallColours[] = {{"questcolumnwithballr", 0xFFFF1706u},
                                       {"questcolumnwithballg", 0xFF06FF7Fu},
                                       {"questcolumnwithballb", 0xFF057FE1u},
                                       {"questcolumnwithballp", 0xFF7408F5u}};

}  // namespace

// Compares the whole name with case. A null type matches no entry and falls through to white.
uint32_t LevelQuestColumnWithBall::ballColour(const char* type) {
  for (const BallColour& c : kBallColours) {
    if (type && std::strcmp(type, c.type) == 0) return c.argb;
  }
  return 0xFFFFFFFFu;
}

LevelQuestColumnWithBall::LevelQuestColumnWithBall(const char* type, uint32_t gradeValue,
                                                   bool isDestroyed, const kavrion::Point& at)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      glow(kavrion::video::TextureAtlas::load(kGlowAtlas)) {
  glow.blendMode = kavrion::video::kBlendModeAdditive;
  glow.colour = kavrion::video::Color(ballColour(typeName.c_str()));
  glow.setFrame(kGlowFrame);
  // Starts dark with glowFade at 0, so a column that is intact when loaded also fades in, over its
  // first second of updates.
  glow.alpha = 0;
  hasBall = !destroyed;
  setCellPosition(cell);
}

LevelQuestColumnWithBall* LevelQuestColumnWithBall::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelQuestColumnWithBall>(node, kUnbuilt);
}

void LevelQuestColumnWithBall::update(float dt) {
  LevelConstruction::update(dt);
  hasBall = !destroyed;
  glowTime += dt;
  // The fade takes one second either way and stays within 0 to 1. It scales a sine that swings
  // between 0.2 and 1.0 about every 4.2 s: at glowTime 0 the wave is 0.6, so a half-done fade
  // gives an opacity of 0.3.
  glowFade = std::clamp(glowFade + (destroyed ? -dt : dt), 0.0f, 1.0f);
  glow.alpha = opacityByte((std::sin(1.5f * glowTime) * 0.4f + 0.6f) * glowFade);
}

void LevelQuestColumnWithBall::finishAction() {
  LevelConstruction::finishAction();
  // Read after the base call, which may change destroyed.
  hasBall = !destroyed;
  decoration = true;
  kavrion::sound::play(kBallSound, 1.0f, 0.0f, 0.0f);
}

void LevelQuestColumnWithBall::setScreenPosition(const kavrion::Point& point) {
  LevelConstruction::setScreenPosition(point);
  // The glow is a sprite of its own and has to be moved along with the construction.
  glow.positionX = point.x;
  glow.positionY = point.y;
}

void LevelQuestColumnWithBall::onStateChanged() {
  LevelConstruction::onStateChanged();
  glow.setFrame(kGlowFrame);
  hasBall = !destroyed;
}

void LevelQuestColumnWithBall::draw(int32_t layer) {
  LevelConstruction::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Drawn after the base in the interface pass. A ruined column needs no test here, because its
  // fade has brought the alpha down to 0.
  if (renderer && layer == act::kLayerInterface) renderer->drawSprite(glow);
}

}  // namespace orvu
