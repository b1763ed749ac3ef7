// WaterCaustics: the caustics frames tiled over the water rectangle, each tile's
// texture and mask coordinates cut to the part of the rectangle it covers.
#include "kavrion/game/strategy/WaterCaustics.h"

#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::game::strategy {
// The negated comparison also turns NaN away, and the upper bound keeps infinity and values beyond
// int32 out of the cast. A side of 0 tells draw that there is no usable tile.
int32_t causticsTileSide(double side) {
  if (!(side >= 1.0) || side > 1.0e9) return 0;
  return static_cast<int32_t>(side);
}

WaterCaustics::WaterCaustics() {
  video::TextureAtlas* atlas = video::TextureAtlas::load(kAtlasName);
  if (!atlas) {
    kavrion::log("%s: '%s' did not load; the water shows no caustics",
                 "kavrion::game::strategy::WaterCaustics::WaterCaustics", kAtlasName);
    // quad_ stays null from here on, which is why applyOpacity, setMask and draw each test it
    // first.
    return;
  }
  quad_ = new video::Quad(atlas);
  // Additive blending adds the pattern to the water below, so a darker colour means a weaker
  // pattern and black adds nothing.
  quad_->blendMode = video::kBlendModeAdditive;
}

WaterCaustics::~WaterCaustics() { delete quad_; }

// time is not wrapped here; causticsFrame folds it into the frame count at each draw.
void WaterCaustics::update(float dt) { time += dt; }

void WaterCaustics::setOpacity(float value) {
  opacity = !(value > 0.0f) ? 0.0f : (value >= 1.0f ? 1.0f : value);  // NaN gives 0
  // draw does not read opacity or colour, only the quad's corners, so a direct write to either
  // field shows only after applyOpacity has run.
  applyOpacity();
}

void WaterCaustics::applyOpacity() {
  if (!quad_) return;
  // The field may have been written directly: clamp again (NaN gives 0).
  float o = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
  // Truncated, not rounded: opacity 0.5 gives 127.5 and so the factor 127.
  auto factor = static_cast<uint8_t>(o * 255.0f);
  video::Color c = video::Color(colour).scale(factor);
  // The fade lives in the colour channels alone, so alpha is set to full after the scaling.
  c.setAlpha(255);
  for (video::QuadVertex& corner : quad_->corners) corner.colour = c;
}

void WaterCaustics::setMask(video::TextureAtlas* mask) {
  if (quad_) {
    quad_->setMaskAtlas(mask);
  } else {
    // The call takes ownership even without a quad to hold the mask, so the caller must not use or
    // delete it afterwards.
    delete mask;
  }
}

uint32_t causticsFrame(float time, float speed, uint32_t count) {
  // speed x time in single precision, then truncated.
  double frame = std::trunc(static_cast<double>(speed * time));
  // A count of 0 would make the remainder below meaningless. Otherwise, time 2 at speed 15 is
  // frame 30, and with 8 frames the remainder 6 is shown.
  if (count == 0 || !std::isfinite(frame)) return 0;
  // Into 0..n-1 also for a negative speed.
  double wrapped = std::fmod(frame, static_cast<double>(count));
  // fmod keeps the sign of the frame: -3 with 8 frames stays -3 and becomes 5 here, so a negative
  // speed plays backwards.
  if (wrapped < 0.0) wrapped += count;
  uint32_t result = static_cast<uint32_t>(wrapped);
  return result < count ? result : 0;
}

// Goes row by row and reuses the one quad, rewriting places and coordinates but leaving the corner
// colours as applyOpacity set them. An area without width or height enters no inner loop, so the
// divisions by its sides never see 0.
void drawCausticsTiles(video::IRender2D& renderer, video::Quad& quad,
                       const video::TextureAtlasImage& image, const CausticsTiling& tiling) {
  const Point area = tiling.area;
  const int32_t tileWidth = tiling.tileWidth, tileHeight = tiling.tileHeight;
  if (tileWidth < 1 || tileHeight < 1) return;
  for (int32_t oy = 0; oy < area.y; oy += tileHeight) {
    for (int32_t ox = 0; ox < area.x; ox += tileWidth) {
      // With an area 1000 wide and tiles of 448, the tiles start at 0, 448 and 896, and the last
      // is cut to 104. It then samples 104/448 of the frame's width, which keeps the pattern's
      // scale.
      int32_t w = area.x - ox < tileWidth ? area.x - ox : tileWidth;
      int32_t h = area.y - oy < tileHeight ? area.y - oy : tileHeight;
      float u0 = image.uLeft, v0 = image.vTop;
      float u1 = u0 + (image.uRight - u0) * static_cast<float>(w) / static_cast<float>(tileWidth);
      float v1 = v0 + (image.vBottom - v0) * static_cast<float>(h) / static_cast<float>(tileHeight);
      const int32_t xs[2] = {ox, ox + w};
      const int32_t ys[2] = {oy, oy + h};
      const float us[2] = {u0, u1};
      const float vs[2] = {v0, v1};
      for (uint32_t corner = 0; corner < video::kQuadCornerCount; ++corner) {
        // Bit 0 of the corner number picks left or right, bit 1 top or bottom: 0 is top left, 1
        // top right, 2 bottom left, 3 bottom right.
        uint32_t cx = corner & 1u, cy = corner >> 1;
        video::QuadVertex& q = quad.corners[corner];
        q.x = tiling.position.x + xs[cx];
        q.y = tiling.position.y + ys[cy];
        q.u = us[cx];
        q.v = vs[cy];
        // Measured against the whole area, not the tile, so the mask runs on across tile borders:
        // from 448 to 896 of 1000, the default range gives 0.448 to 0.896.
        q.maskU = tiling.maskLeft + (tiling.maskRight - tiling.maskLeft) *
                                        static_cast<float>(xs[cx]) / static_cast<float>(area.x);
        q.maskV = tiling.maskTop + (tiling.maskBottom - tiling.maskTop) *
                                       static_cast<float>(ys[cy]) / static_cast<float>(area.y);
      }
      renderer.drawQuad(quad);
      if (ox > area.x - tileWidth) break;  // the next step would overflow
    }
    if (oy > area.y - tileHeight) break;
  }
}

void WaterCaustics::draw() {
  if (!quad_) return;
  // The height is derived from the truncated width, not from scaling: scaling 0.5 gives 224 by 167
  // at the default aspect.
  int32_t tileWidth = causticsTileSide(scaling * static_cast<float>(kTileWidth));
  // In double: the float quotient 448 / 1.3333334 rounds up to 336, while the tile
  // is 335 rows high (the stored aspect lies slightly above 4/3).
  int32_t tileHeight =
      tileWidth > 0 ? causticsTileSide(static_cast<double>(tileWidth) / aspect) : 0;
  if (tileWidth == 0 || tileHeight == 0) {
    if (!reportedBadTile_) {
      kavrion::log("%s: tile of scaling %g and aspect %g is below one pixel; nothing drawn",
                   "kavrion::game::strategy::WaterCaustics::draw", static_cast<double>(scaling),
                   static_cast<double>(aspect));
      reportedBadTile_ = true;
    }
    return;
  }
  reportedBadTile_ = false;
  video::IRender2D* renderer = video::getRenderer();
  if (!renderer || !quad_->atlas || quad_->atlas->imageCount == 0) return;
  const uint32_t count = quad_->atlas->imageCount;
  CausticsTiling tiling;
  tiling.position = position;
  tiling.area = area;
  tiling.tileWidth = tileWidth;
  tiling.tileHeight = tileHeight;
  tiling.maskLeft = maskLeft;
  tiling.maskTop = maskTop;
  tiling.maskRight = maskRight;
  tiling.maskBottom = maskBottom;
  drawCausticsTiles(*renderer, *quad_, quad_->atlas->images[causticsFrame(time, speed, count)],
                    tiling);
}

}  // namespace kavrion::game::strategy
