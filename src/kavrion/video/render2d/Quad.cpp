// kavrion::video::Quad: corners from an atlas image, the mask atlas.
#include "kavrion/video/render2d/Quad.h"

#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

// Gives four corners the size and texture rectangle of an atlas image. Positions and the white
// colour are set once from image 0; setFrame later changes texture coordinates alone, so a moved
// or stretched quad keeps its shape. Without an image the corners stay at zero.
Quad::Quad(TextureAtlas* owned) : atlas(owned) {
  for (QuadVertex& corner : corners) corner.colour = kWhite;
  if (!atlas || atlas->imageCount == 0 || !atlas->images) return;
  const TextureAtlasImage& image = atlas->images[0];
  corners[kCornerTopRight].x = image.width;
  corners[kCornerBottomLeft].y = image.height;
  corners[kCornerBottomRight].x = image.width;
  corners[kCornerBottomRight].y = image.height;
  setFrame(0);
}

Quad::~Quad() {
  delete atlas;
  delete maskAtlas;
}

bool Quad::setFrame(uint32_t n) {
  if (!atlas || !atlas->images || n >= atlas->imageCount) return false;
  const TextureAtlasImage& image = atlas->images[n];
  corners[kCornerTopLeft].u = corners[kCornerBottomLeft].u = image.uLeft;
  corners[kCornerTopRight].u = corners[kCornerBottomRight].u = image.uRight;
  corners[kCornerTopLeft].v = corners[kCornerTopRight].v = image.vTop;
  corners[kCornerBottomLeft].v = corners[kCornerBottomRight].v = image.vBottom;
  return true;
}

void Quad::setMaskAtlas(TextureAtlas* mask) {
  // Setting the mask already held must leave it alone: deleting it first would store a pointer to
  // a dead object.
  if (mask == maskAtlas) return;
  delete maskAtlas;
  maskAtlas = mask;
}

}  // namespace kavrion::video
