// orvu::LevelWaterLayer: pumping out, the fade, the overlay's pictures, cover and draw.
#include "orvu/level/LevelWaterLayer.h"

#include <algorithm>

#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/level/Level.h"

namespace orvu {
namespace {

constexpr float kLevelWidth = float(kDesignWidth);
constexpr float kLevelHeight = float(kDesignHeight);
constexpr float kFadePerSecond = 0.5f;

}  // namespace

LevelWaterLayer::~LevelWaterLayer() {
  delete caustics;
  delete sprite;
}

void LevelWaterLayer::pumpOut(Level& owner) {
  // A second call ends here, so a fade already running is not started again.
  if (!waterPresent) return;
  waterPresent = false;
  fade = -1.0f;
  // The rebuild runs with waterPresent false and fade at -1, so isShown() is false during it. The
  // fade begins at 1 only afterwards.
  owner.rebuildNavigation();
  fade = 1.0f;
}

void Level::pumpOutWater() {
  if (waterLayer) waterLayer->pumpOut(*this);
}

void LevelWaterLayer::update(Level& owner, float dt) {
  if (!isShown() || !sprite) return;
  float a = 1.0f;
  if (!waterPresent && fade > 0.0f) {
    // The last step may pass below 0, which ends the fade: from 0.01 with dt 0.1 it goes to -0.04,
    // the alpha is clamped to 0, and from then on isShown() is false.
    fade -= kFadePerSecond * dt;
    a = std::clamp(fade, 0.0f, 1.0f);
    owner.rebuildNavigation();
  } else if (!waterPresent) {
    // Reached when the fade stopped at exactly 0, where isShown() still holds.
    a = 0.0f;
  }
  sprite->setAlpha(a);
  sprite->update(dt);
  if (owner.caustics && caustics) {
    caustics->scaling = owner.caustics->scaling;
    caustics->speed = owner.caustics->speed;
    caustics->colour = owner.caustics->colour;
    // The water's alpha scales the level's opacity, so both fade together: 0.5 x 0.8 gives 0.4.
    caustics->setOpacity(std::clamp(a * owner.caustics->opacity, 0.0f, 1.0f));
    caustics->time += dt;
  }
}

void LevelWaterLayer::draw(bool levelCaustics) {
  if (!isShown()) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (renderer && sprite) renderer->drawSprite(*sprite);
  if (levelCaustics && caustics) caustics->draw();
}

void LevelWaterLayer::setSprite(kavrion::video::TextureAtlas* atlas) {
  delete sprite;
  sprite = atlas ? new kavrion::video::Sprite(atlas) : nullptr;
  // Cleared first, so that without an atlas or a current image the cover shrinks to an empty
  // rectangle at the translation.
  frameSize = {};
  if (sprite) {
    sprite->positionX = translation.x;
    sprite->positionY = translation.y;
    if (const kavrion::video::TextureAtlasImage* image = sprite->currentImage()) {
      frameSize = {image->width, image->height};
    }
  }
  updateCover();
}

void LevelWaterLayer::setTranslation(const kavrion::Point& at) {
  translation = at;
  if (sprite) {
    sprite->positionX = at.x;
    sprite->positionY = at.y;
  }
  updateCover();
}

void LevelWaterLayer::loadPictures() {
  // Brings a sprite that already exists, and the cover, to the translation read from the level
  // file.
  setTranslation(translation);
  if (!spriteName.isEmpty()) setSprite(kavrion::video::TextureAtlas::load(spriteName.c_str()));
  if (maskName.isEmpty()) return;
  if (!caustics) caustics = new kavrion::game::strategy::WaterCaustics();
  caustics->setMask(kavrion::video::TextureAtlas::load(maskName.c_str()));
  caustics->position = translation;
  // frameSize is set by setSprite, so the overlay has to be loaded before the mask.
  caustics->area = frameSize;
}

void LevelWaterLayer::updateCover() {
  // Has to run after each change of translation or frameSize. An overlay at x 683 with a width of
  // 683 covers 0.5 to 1.0 of a level 1366 wide; one reaching past the edge gives values outside 0
  // to 1.
  coverLeft = float(translation.x) / kLevelWidth;
  coverTop = float(translation.y) / kLevelHeight;
  coverRight = float(translation.x + frameSize.x) / kLevelWidth;
  coverBottom = float(translation.y + frameSize.y) / kLevelHeight;
}

}  // namespace orvu
