#pragma once
// The animated light over water: the frames of "levels/caustics.tai" at 15 per
// second, tiled additively over a rectangle of the level in tiles of 448 x 336
// pixels times the scale, cut out by a mask atlas spread over the whole
// rectangle. The lake places it and sets its scale and mask. Without frames, or
// with a tile side below one pixel, it draws nothing.
#include <cstdint>

namespace kavrion::video {
class Quad;
class TextureAtlas;
}  // namespace kavrion::video

namespace orvu {

class CausticsQuad {
 public:
  static constexpr const char* kAtlas = "levels/caustics.tai";
  static constexpr int32_t kTileWidth = 448;  // pixels at scale 1; tiles are 4 : 3
  static constexpr float kFramesPerSecond = 15.0f;

  CausticsQuad();
  // Deletes the quad with its atlas and mask.
  ~CausticsQuad();
  CausticsQuad(const CausticsQuad&) = delete;
  CausticsQuad& operator=(const CausticsQuad&) = delete;

  // The four corners white with alpha clamp(alpha x 255).
  void setAlpha(float alpha);
  void update(float dt);
  // Owns the mask (may be null); the previous one is deleted. Its frame 0 is
  // spread over the whole rectangle.
  void setMask(kavrion::video::TextureAtlas* mask);
  // The tiles of the current frame over the rectangle (level pixels, the caller
  // sets the renderer's offset).
  void draw();

  // Null when the atlas did not load.
  kavrion::video::Quad* getQuad() const { return quad_; }

  int32_t x = 0, y = 0, width = 0, height = 0;
  float time = 0.0f;
  float scale = 1.0f;

 private:
  kavrion::video::Quad* quad_ = nullptr;
  bool reportedBadTile_ = false;
};

}  // namespace orvu
