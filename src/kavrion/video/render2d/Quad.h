#pragma once
// A quad: four free corners over an atlas's texture, each with its own position,
// texture coordinates, colour and coordinates in an optional mask atlas. The
// renderer draws the corners as a triangle strip in their order.
#include <cstdint>

#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/Object2D.h"

namespace kavrion::video {

class TextureAtlas;

enum QuadCorner : uint32_t {
  kCornerTopLeft = 0,
  kCornerTopRight,
  kCornerBottomLeft,
  kCornerBottomRight,
  kQuadCornerCount
};

struct QuadVertex {
  int32_t x, y;  // view position
  float u, v;
  float maskU, maskV;
  Color colour;
};

class Quad : public Object2D {
 public:
  // Owns the atlas; the corners span image 0 at its logical size, white.
  explicit Quad(TextureAtlas* atlas);
  Quad(const Quad&) = delete;
  Quad& operator=(const Quad&) = delete;
  ~Quad() override;

  // The corners take image n's texture rectangle, positions kept; false and no
  // change when n is out of range.
  bool setFrame(uint32_t image);
  // Owns the new mask atlas (or none) and deletes the previous one.
  void setMaskAtlas(TextureAtlas* mask);

  TextureAtlas* atlas;
  TextureAtlas* maskAtlas = nullptr;
  QuadVertex corners[kQuadCornerCount] = {};
};

}  // namespace kavrion::video
