// kavrion::video::Render2DFFP: sprites (whole, clipped, skewed, as a sector) and quads.
#include <cmath>
#include <utility>

#include "kavrion/core/MathUtils.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/Render2DStates.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {

using namespace render2d;

namespace {

// Computes the corners of sprites and quads on the processor and hands them to the driver from
// local arrays, with the world matrix left at identity. For a sprite, frameRect gives the stored
// pixels in frame space, and placement the transform into view space. spriteCorners joins these
// with clipping and a visibility test for whole, clipped and skewed sprites; drawSpriteSector uses
// them directly and cuts the frame into triangles around its centre. Both paths then call
// bindSprite, draw, and restore the destination blend. drawQuad takes its corners as given and
// adds the optional mask.
constexpr float kFullTurn = math::kTwoPi;

// The tint by the colour's own alpha, then the sprite's opacity; the modes that
// do not apply the alpha themselves get the colour premultiplied by it.
Color spriteColour(const Sprite& sprite) {
  Color colour = kWhite;
  // The alpha of sprite.colour is the strength of the tint, not an opacity: 0 leaves white, 255
  // takes the colour whole, and values between mix the two. The opacity comes from sprite.alpha
  // and replaces the alpha below.
  uint8_t strength = sprite.colour.alpha();
  if (strength == 255) {
    colour = sprite.colour;
  } else if (strength > 0) {
    colour = Color::blend(kWhite, sprite.colour, strength);
  }
  colour.setAlpha(sprite.alpha);
  if (sprite.blendMode == kBlendModeMultiply || sprite.blendMode == kBlendModeScreen) {
    uint8_t a = sprite.alpha;
    // With an opacity of 128, white becomes a grey of about half brightness. The 255 keeps the
    // alpha itself out of the product.
    colour = Color::modulate(colour, Color::fromBytes(255, a, a, a));
  }
  return colour;
}

// The stored pixels in frame space and their texture rectangle, after the flags.
struct FrameRect {
  float left, top, right, bottom;
  float uLeft, vTop, uRight, vBottom;
};

FrameRect frameRect(const Sprite& sprite, const TextureAtlasImage& image, bool mirrorPositions) {
  int32_t storedWidth = image.x2 - image.x1, storedHeight = image.y2 - image.y1;
  int32_t left = image.offsetX;
  if (mirrorPositions && (sprite.flags & kSpriteMirrorX)) {
    // The empty margins trade sides. For a frame 100 wide with 60 stored pixels at offset 10, the
    // pixels normally cover 10 to 70; mirrored they start at 100 - 10 - 60 = 30 and cover 30 to
    // 90.
    left = image.width - image.offsetX - storedWidth;
  }
  FrameRect r;
  r.left = static_cast<float>(left);
  r.right = static_cast<float>(left + storedWidth);
  r.top = static_cast<float>(image.offsetY);
  r.bottom = static_cast<float>(image.offsetY + storedHeight);
  r.uLeft = image.uLeft + sprite.textureOffsetU;
  r.uRight = image.uRight + sprite.textureOffsetU;
  r.vTop = image.vTop + sprite.textureOffsetV;
  r.vBottom = image.vBottom + sprite.textureOffsetV;
  // Mirroring exchanges texture edges, so uLeft may be greater than uRight from here on; code that
  // cuts the rectangle must not assume an order.
  if (sprite.flags & kSpriteMirrorX) std::swap(r.uLeft, r.uRight);
  if (sprite.flags & kSpriteMirrorY) std::swap(r.vTop, r.vBottom);
  return r;
}

// Moves a texture coordinate towards the opposite edge's by pixels texels.
float inward(float from, float towards, float pixels, float texel) {
  // The direction follows the opposite edge, which keeps mirrored images right: from 0.5 towards
  // 0.25, 10 pixels of 1/256 give about 0.461, while towards 0.75 they give about 0.539.
  return towards >= from ? from + pixels * texel : from - pixels * texel;
}

// Cuts the quad to the clip; false when the clip lies wholly beside it.
bool clipFrame(FrameRect& r, const Rectangle& clip, const TextureAtlas& atlas) {
  float left = static_cast<float>(clip.left), right = static_cast<float>(clip.right);
  float top = static_cast<float>(clip.top), bottom = static_cast<float>(clip.bottom);
  // The comparisons are strict, so a clip that only touches an edge passes and leaves a quad of
  // zero width or height.
  if (left > r.right || top > r.bottom || right < r.left || bottom < r.top) return false;
  float tw = atlas.texelWidth, th = atlas.texelHeight;
  // The cuts are collected in a copy because each one measures from the uncut edges in r. A frame
  // from 0 to 100 with a clip starting at 25 moves its left edge to 25 and its texture edge 25
  // texels inward; one frame unit counts as one texel.
  FrameRect cut = r;
  if (left > r.left) cut.left = left, cut.uLeft = inward(r.uLeft, r.uRight, left - r.left, tw);
  if (right < r.right) cut.right = right, cut.uRight = inward(r.uRight, r.uLeft, r.right - right, tw);
  if (top > r.top) cut.top = top, cut.vTop = inward(r.vTop, r.vBottom, top - r.top, th);
  if (bottom < r.bottom) {
    cut.bottom = bottom, cut.vBottom = inward(r.vBottom, r.vTop, r.bottom - bottom, th);
  }
  r = cut;
  return true;
}

// The sprite transform with the renderer's offset taken off its translation.
Matrix3 placement(const Sprite& sprite, int32_t offsetX, int32_t offsetY) {
  Matrix3 m = sprite.getTransform();
  // The third row holds the translation. Changing it after the transform is built keeps the offset
  // in view units, untouched by the sprite's rotation and scale.
  m.m[2][0] -= static_cast<float>(offsetX);
  m.m[2][1] -= static_cast<float>(offsetY);
  return m;
}

Vector2 point(float x, float y) {
  Vector2 p;
  p.x = x, p.y = y;
  return p;
}

// The gate for every sprite draw here: the code after it dereferences the current atlas, its
// texture and the current image without testing them again.
bool showsTexture(const Sprite& sprite) {
  TextureAtlas* atlas = sprite.currentAtlas();
  return sprite.alpha != 0 && atlas && atlas->texture && sprite.currentImage();
}

}  // namespace

struct Render2DFFP::SpriteCorners {
  TexturedVertex vertices[4];
};

// Steps 1 to 6 of a sprite draw: the four corners in view space, or false when
// nothing is to be drawn (clipped away or wholly outside the view).
bool Render2DFFP::spriteCorners(const Sprite& sprite, const Rectangle* clip, float skew,
                                SpriteCorners& out) {
  if (!showsTexture(sprite)) return false;
  // A null clip means no clipping, but a reversed one is an empty area and draws nothing.
  if (clip && (clip->left > clip->right || clip->top > clip->bottom)) return false;
  FrameRect r = frameRect(sprite, *sprite.currentImage(), true);
  if (clip && !clipFrame(r, *clip, *sprite.currentAtlas())) return false;
  Matrix3 m = placement(sprite, offsetX_, offsetY_);
  // The skew is added in frame space before the transform, to the top corners only, so it turns
  // and scales with the sprite. Clipping has already happened, so the cut edges lean along with
  // it.
  const Vector2 corners[4] = {m.transform(point(r.left + skew, r.top)),
                              m.transform(point(r.right + skew, r.top)),
                              m.transform(point(r.left, r.bottom)),
                              m.transform(point(r.right, r.bottom))};
  // A rotated or mirrored transform can make any corner the outermost one, so the bounds are
  // gathered from all four.
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& c : corners) {
    minX = c.x < minX ? c.x : minX, maxX = c.x > maxX ? c.x : maxX;
    minY = c.y < minY ? c.y : minY, maxY = c.y > maxY ? c.y : maxY;
  }
  Rectangle view = getViewRect();
  // A box that only touches the view is dropped too: in a view from 0 to 800, a sprite whose
  // smallest x is 800 is not drawn.
  if (static_cast<float>(view.left) >= maxX || minX >= static_cast<float>(view.right) ||
      static_cast<float>(view.top) >= maxY || minY >= static_cast<float>(view.bottom)) {
    return false;
  }
  uint32_t colour = spriteColour(sprite).value;
  const float u[4] = {r.uLeft, r.uRight, r.uLeft, r.uRight};
  const float v[4] = {r.vTop, r.vTop, r.vBottom, r.vBottom};
  for (int i = 0; i < 4; ++i) {
    // Rounds down to whole view coordinates. Floor is used rather than a cast because it goes the
    // same way on both sides of zero: -0.5 becomes -1, where a cast would give 0.
    out.vertices[i] = {std::floor(corners[i].x), std::floor(corners[i].y), 0.0f, colour, u[i], v[i]};
  }
  return true;
}

// Callers must have passed showsTexture first. The world matrix is reset because the vertices are
// already in view space with the offset removed.
void Render2DFFP::bindSprite(const Sprite& sprite) {
  Texture* texture = sprite.currentAtlas()->texture;
  registerTexture(texture);
  setTextures(texture, nullptr);
  resetTransform(kTransformWorld);
  applyCamera();
  setSpriteStages(sprite.blendMode, sprite.alpha);
  setSpriteStates(sprite.blendMode, sprite.alpha);
}

void Render2DFFP::drawSpriteQuad(const Sprite& sprite, const Rectangle* clip, float skew) {
  SpriteCorners corners;
  // The corners are settled before any device state is touched, so a sprite out of view changes no
  // textures or stages.
  if (!spriteCorners(sprite, clip, skew, corners)) return;
  bindSprite(sprite);
  drawUserPrimitives(kTexturedVertexFlags, kTriangleStrip, 2, corners.vertices,
                     sizeof(TexturedVertex));
  restoreDestinationBlend();
}

void Render2DFFP::drawSprite(const Sprite& sprite, const Rectangle* clip) {
  drawSpriteQuad(sprite, clip, 0.0f);
}

void Render2DFFP::drawSpriteSkewed(const Sprite& sprite, float skew) {
  drawSpriteQuad(sprite, nullptr, skew);
}

namespace {

// The border point of a clock hand at angle a over the rectangle stretched to a
// square, with its texture coordinate.
struct SectorGeometry {
  FrameRect r;
  Matrix3 m;
  uint32_t colour;

  TexturedVertex border(float a) const {
    float s = std::sin(a), c = std::cos(a);
    // Stretches the direction until its larger part is 0.5, which puts the point on the border of
    // a unit square. Angle 0 gives (0.5, 0), the top centre; a quarter of pi gives (1, 0), the top
    // right corner; half of pi gives (1, 0.5). Sine and cosine are never both zero, so the
    // division holds.
    float k = 0.5f / std::fmax(std::fabs(s), std::fabs(c));
    float fx = 0.5f + k * s, fy = 0.5f - k * c;
    Vector2 p = m.transform(
        point(r.left + fx * (r.right - r.left), r.top + fy * (r.bottom - r.top)));
    return {std::floor(p.x), std::floor(p.y), 0.0f, colour, r.uLeft + fx * (r.uRight - r.uLeft),
            r.vTop + fy * (r.vBottom - r.vTop)};
  }

  TexturedVertex centre() const {
    Vector2 p = m.transform(point(0.5f * (r.left + r.right), 0.5f * (r.top + r.bottom)));
    return {p.x, p.y, 0.0f, colour, 0.5f * (r.uLeft + r.uRight), 0.5f * (r.vTop + r.vBottom)};
  }
};

// One triangle per octant the hand passes, each on one side of the rectangle.
uint32_t sectorTriangles(const SectorGeometry& g, float start, float end, TexturedVertex* out) {
  uint32_t count = 0;
  for (int octant = 0; octant < 8; ++octant) {
    // Bounds lie at multiples of a quarter of pi, so each corner of the rectangle falls on one and
    // no triangle cuts across it. The last bound is kFullTurn itself, so an end limited to that
    // value meets it exactly.
    float bound = octant == 7 ? kFullTurn : math::kPi / 4.0f * static_cast<float>(octant + 1);
    // Octants before the start are passed over. From 1.0 to 2.0, the first bound 0.785 is skipped,
    // then come triangles from 1.0 to 1.571 and from 1.571 to 2.0, and the count is 2.
    if (bound <= start) continue;
    TexturedVertex* triangle = out + 3 * count++;
    triangle[0] = g.centre();
    triangle[1] = g.border(start);
    triangle[2] = g.border(end < bound ? end : bound);
    if (end <= bound) break;
    start = bound;
  }
  return count;
}

}  // namespace

void Render2DFFP::drawSpriteSector(const Sprite& sprite, float start, float end) {
  if (!showsTexture(sprite)) return;
  start = start > 0.0f ? start : 0.0f;
  end = end < kFullTurn ? end : kFullTurn;
  // The range does not wrap past the top: a start of 6 with an end of 1 draws nothing, and neither
  // does an empty range.
  if (!(start < end)) return;
  SectorGeometry geometry = {frameRect(sprite, *sprite.currentImage(), false),
                             placement(sprite, offsetX_, offsetY_), spriteColour(sprite).value};
  // At most one triangle for each of the eight octants, so 24 vertices always suffice.
  TexturedVertex triangles[8 * 3];
  uint32_t count = sectorTriangles(geometry, start, end, triangles);
  if (count == 0) return;
  bindSprite(sprite);
  drawUserPrimitives(kTexturedVertexFlags, kTriangleList, count, triangles,
                     sizeof(TexturedVertex));
  restoreDestinationBlend();
}

void Render2DFFP::drawQuad(const Quad& quad) {
  if (!quad.atlas || !quad.atlas->texture) return;
  Texture* mask = quad.maskAtlas ? quad.maskAtlas->texture : nullptr;
  registerTexture(quad.atlas->texture);
  registerTexture(mask);
  setTextures(quad.atlas->texture, mask);
  resetTransform(kTransformWorld);
  applyCamera();
  setQuadStages(quad.blendMode, mask != nullptr);
  setQuadStates(quad.blendMode);
  MaskedVertex vertices[kQuadCornerCount];
  for (uint32_t i = 0; i < kQuadCornerCount; ++i) {
    const QuadVertex& c = quad.corners[i];
    Color colour = c.colour;
    // Done per corner with that corner's own alpha, since the four colours may differ.
    if (quad.blendMode == kBlendModeMultiply) {
      uint8_t a = colour.alpha();
      colour = Color::modulate(colour, Color::fromBytes(255, a, a, a));
    }
    vertices[i] = {static_cast<float>(c.x - offsetX_), static_cast<float>(c.y - offsetY_), 0.0f,
                   colour.value, c.u, c.v, c.maskU, c.maskV};
  }
  if (mask) {
    drawUserPrimitives(kMaskedVertexFlags, kTriangleStrip, 2, vertices, sizeof(MaskedVertex));
  } else {
    // The flags fix the vertex layout and the stride has to match it, so the mask coordinates are
    // dropped by copying: 24 bytes per vertex instead of 32.
    TexturedVertex plain[kQuadCornerCount];
    for (uint32_t i = 0; i < kQuadCornerCount; ++i) {
      const MaskedVertex& m = vertices[i];
      plain[i] = {m.x, m.y, m.z, m.colour, m.u, m.v};
    }
    drawUserPrimitives(kTexturedVertexFlags, kTriangleStrip, 2, plain, sizeof(TexturedVertex));
  }
  restoreDestinationBlend();
}

}  // namespace kavrion::video
