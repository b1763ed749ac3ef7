#pragma once
// The animated light pattern on water: the frames of "levels/caustics.tai" tiled
// additively over a rectangle of the level and cut out by a mask atlas stretched
// over the whole rectangle. Opacity darkens the pattern rather than making it
// transparent. Without the caustics atlas there is nothing to draw: every
// operation still works.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::video {
class IRender2D;
class Quad;
class TextureAtlas;
struct TextureAtlasImage;
}  // namespace kavrion::video

namespace kavrion::game::strategy {

// Where the tiles of one caustics frame go: tiles of tileWidth x tileHeight from
// the rectangle's top-left corner, the last of a row or column cut (showing a cut
// of the pattern, not a squeezed one), the mask's part spread over the whole
// rectangle (texture coordinates). Both tile sides at least 1.
struct CausticsTiling {
  Point position;
  Point area;
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  float maskLeft = 0.0f;
  float maskTop = 0.0f;
  float maskRight = 1.0f;
  float maskBottom = 1.0f;
};

// A tile side as the pixel count the tiles step by; 0 when it is below 1 or not
// finite (the loop would never end).
int32_t causticsTileSide(double side);
// Each tile as one draw of the quad, its corners rewritten.
void drawCausticsTiles(video::IRender2D& renderer, video::Quad& quad,
                       const video::TextureAtlasImage& image, const CausticsTiling& tiling);
// The frame shown after time at speed frames per second, 0 .. count - 1; 0 when
// count is 0 or the product is not finite.
uint32_t causticsFrame(float time, float speed, uint32_t count);

class WaterCaustics {
 public:
  static constexpr const char* kAtlasName = "levels/caustics.tai";
  static constexpr int32_t kTileWidth = 448;  // pixels at scaling 1

  WaterCaustics();
  // Deletes the quad with its atlas and mask.
  ~WaterCaustics();
  WaterCaustics(const WaterCaustics&) = delete;
  WaterCaustics& operator=(const WaterCaustics&) = delete;

  void update(float dt);
  // Clamped to [0, 1], then applyOpacity.
  void setOpacity(float value);
  // The colour scaled by the opacity byte, alpha then 255, on all four corners.
  void applyOpacity();
  // Owns the mask (may be null) and deletes the previous one.
  void setMask(video::TextureAtlas* mask);
  // The tiles over the rectangle; nothing (one diagnostic until the values are
  // usable again) while a tile side is below 1 pixel or not finite.
  void draw();

  // Null when "levels/caustics.tai" did not load.
  video::Quad* getQuad() const { return quad_; }

  Point position;  // top-left corner of the water, level pixels
  Point area;      // width and height of the water
  float time = 0.0f;
  float aspect = 1.3333334f;      // width / height of a tile
  float scaling = 1.0f;           // tile size factor
  float speed = 15.0f;            // frames per second
  uint32_t colour = 0xFFFFFFFFu;  // tint (ARGB)
  float opacity = 1.0f;
  // The part of the mask spread over the whole water, texture coordinates.
  float maskLeft = 0.0f;
  float maskTop = 0.0f;
  float maskRight = 1.0f;
  float maskBottom = 1.0f;

 private:
  video::Quad* quad_ = nullptr;
  bool reportedBadTile_ = false;
};

}  // namespace kavrion::game::strategy
