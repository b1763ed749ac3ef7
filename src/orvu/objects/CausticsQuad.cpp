// orvu::CausticsQuad: the frame by time, the tile size by scale, the tiles through the
// engine's caustics tiling.
#include "orvu/objects/CausticsQuad.h"

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

uint8_t alphaByte(float alpha) {
  const float value = alpha * 255.0f;
  if (!(value > 0.0f)) return 0;  // NaN too
  return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

}  // namespace

CausticsQuad::CausticsQuad() {
  kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kAtlas);
  if (!atlas) {
    kavrion::log("%s: '%s' did not load; no caustics", "orvu::CausticsQuad::CausticsQuad", kAtlas);
    return;
  }
  quad_ = new kavrion::video::Quad(atlas);
  quad_->blendMode = kavrion::video::kBlendModeAdditive;
}

CausticsQuad::~CausticsQuad() { delete quad_; }

void CausticsQuad::setAlpha(float alpha) {
  if (!quad_) return;
  const kavrion::video::Color white =
      kavrion::video::Color::fromBytes(alphaByte(alpha), 255, 255, 255);
  for (kavrion::video::QuadVertex& corner : quad_->corners) corner.colour = white;
}

void CausticsQuad::update(float dt) { time += dt; }

void CausticsQuad::setMask(kavrion::video::TextureAtlas* mask) {
  if (quad_) {
    quad_->setMaskAtlas(mask);
  } else {
    delete mask;
  }
}

void CausticsQuad::draw() {
  if (!quad_ || !quad_->atlas || quad_->atlas->imageCount == 0) return;
  // A tile side below one pixel (scale 0, negative, NaN) would never advance the
  // tiles: nothing is drawn, and that is said once until the scale is usable again.
  const int32_t tileWidth =
      act::causticsTileSide(static_cast<double>(static_cast<float>(kTileWidth) * scale));
  const int32_t tileHeight = tileWidth * 3 / 4;
  if (tileWidth < 1 || tileHeight < 1) {
    if (!reportedBadTile_) {
      kavrion::log("%s: tile of scale %g is below one pixel; nothing drawn",
                   "orvu::CausticsQuad::draw", static_cast<double>(scale));
      reportedBadTile_ = true;
    }
    return;
  }
  reportedBadTile_ = false;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer || width <= 0 || height <= 0) return;
  const uint32_t frame = act::causticsFrame(time, kFramesPerSecond, quad_->atlas->imageCount);
  act::CausticsTiling tiling;
  tiling.position = {x, y};
  tiling.area = {width, height};
  tiling.tileWidth = tileWidth;
  tiling.tileHeight = tileHeight;
  // The mask's picture spans the rectangle: its frame 0 where the mask is packed
  // in an atlas page, the whole texture otherwise.
  if (const kavrion::video::TextureAtlas* mask = quad_->maskAtlas) {
    if (mask->imageCount > 0) {
      const kavrion::video::TextureAtlasImage& cut = mask->images[0];
      tiling.maskLeft = cut.uLeft;
      tiling.maskTop = cut.vTop;
      tiling.maskRight = cut.uRight;
      tiling.maskBottom = cut.vBottom;
    }
  }
  act::drawCausticsTiles(*renderer, *quad_, quad_->atlas->images[frame], tiling);
}

}  // namespace orvu
