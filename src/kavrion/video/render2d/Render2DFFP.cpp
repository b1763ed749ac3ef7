// kavrion::video::Render2DFFP: the view over the target, flat shapes, full-screen
// fills and the buffer-drawn objects (text, particles, grid mesh).
#include "kavrion/video/render2d/Render2DFFP.h"

#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/Render2DStates.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

using namespace render2d;

// Turns drawing requests into immediate draw calls, with the textures, transforms and states set
// up before each call. Rectangles and lines share drawFlat and have the offset subtracted from
// their vertices; text, particles and meshes draw from vertex buffers and carry the offset in the
// world matrix. The view size and a validity flag are shared state: setViewSize only marks the
// view stale, and applyCamera recomputes it on a later draw. The depth range must be set before
// the first applyCamera, which is why the constructor ends with it.
Render2DFFP::Render2DFFP() {
  camera_.zNear = 0.0f;
  camera_.zFar = 1.0f;
  camera_.update();
  applyCamera();
}

// The text block of drawString is owned here, and a null font drops it.
Render2DFFP::~Render2DFFP() { setFont(nullptr); }

bool Render2DFFP::init() {
  offsetX_ = offsetY_ = 0;
  return true;
}

void Render2DFFP::setViewSize(int32_t width, int32_t height) {
  // Setting the same size again keeps the view valid and costs no new matrices.
  if (width != viewWidth_ || height != viewHeight_) viewValid_ = false;
  viewWidth_ = width;
  viewHeight_ = height;
  viewRect_ = Rectangle{0, 0, width, height};
}

Rectangle Render2DFFP::getViewRect() {
  // A left edge beyond the right one marks a view rectangle that was not set yet.
  return viewRect_.left > viewRect_.right ? getViewport() : viewRect_;
}

void Render2DFFP::setOffset(int32_t x, int32_t y) {
  offsetX_ = x;
  offsetY_ = y;
}

// A logical point (x, y) lands on target pixel ((x + texel offset) x target size
// / view size): the camera covers the target, and the world matrix it is
// inverted from is scaled by view size / target size.
void Render2DFFP::applyCamera() {
  int32_t width = 1, height = 1;
  getScreenSize(width, height);
  bool sameSize = static_cast<uint32_t>(width) == camera_.width &&
                  static_cast<uint32_t>(height) == camera_.height;
  // Two separate triggers: the flag covers a changed view size, the comparison a changed target
  // size, which nobody announces to this class.
  if (sameSize && viewValid_) return;
  viewValid_ = true;
  if (!sameSize) {
    // The camera looks straight at the middle of the target. The division is an integer one, so a
    // width of 801 gives 400 and the eye stays on a whole coordinate.
    camera_.eye.x = camera_.target.x = static_cast<float>(width / 2);
    camera_.eye.y = camera_.target.y = static_cast<float>(height / 2);
    camera_.eye.z = camera_.zNear;
    camera_.target.z = camera_.zFar;
    camera_.width = static_cast<uint32_t>(width);
    camera_.height = static_cast<uint32_t>(height);
    camera_.update();
  }
  // Works on a copy: camera_.world stays unscaled, so a later change of the view size alone can
  // start from it again.
  Matrix4 world = camera_.world;
  // A view size of 0 x 0 means no scaling, and the target size is tested before it serves as a
  // divisor.
  bool scaled = !(viewWidth_ == 0 && viewHeight_ == 0) &&
                (viewWidth_ != width || viewHeight_ != height) && width > 0 && height > 0;
  if (scaled) {
    Matrix4 scale = Matrix4::identity();
    // A view 1024 wide on a target 2048 wide gives 0.5 here; the inversion below turns that into
    // 2, so logical x 100 lands on pixel 200.
    scale.at(0, 0) = static_cast<float>(viewWidth_) / static_cast<float>(width);
    scale.at(1, 1) = static_cast<float>(viewHeight_) / static_cast<float>(height);
    world = Matrix4::multiply(world, scale);
  }
  // Subtracted after the scaling, so the texel offset counts in logical units; the inversion turns
  // the subtraction into an addition.
  world.at(3, 0) -= getCaps().texelOffsetX;
  world.at(3, 1) -= getCaps().texelOffsetY;
  Matrix4::invert(world);
  setTransform(kTransformView, world);
  setTransform(kTransformProjection, camera_.projection);
  resetTransform(kTransformTexture0);
  resetTransform(kTransformTexture1);
}

// Moves vertices that already sit in a buffer, so a moved object or a new offset needs no rewrite
// of that buffer.
void Render2DFFP::setWorldTranslation(int32_t x, int32_t y) {
  Matrix4 world = Matrix4::identity();
  world.at(3, 0) = static_cast<float>(x);
  world.at(3, 1) = static_cast<float>(y);
  setTransform(kTransformWorld, world);
}

void Render2DFFP::drawFlat(PrimitiveType type, uint32_t count, const FlatVertex* vertices,
                           Color colour) {
  setTextures(nullptr, nullptr);
  // A text or mesh draw leaves its translation in the world matrix, while these vertices already
  // have the offset taken off.
  resetTransform(kTransformWorld);
  applyCamera();
  setFlatStates(colour);
  drawUserPrimitives(kFlatVertexFlags, type, count, vertices, sizeof(FlatVertex));
  restoreDestinationBlend();
}

void Render2DFFP::drawRect(const Rectangle& r, Color colour, bool filled) {
  if (colour.alpha() == 0) return;
  float left = static_cast<float>(r.left - offsetX_),
        right = static_cast<float>(r.right - offsetX_);
  float top = static_cast<float>(r.top - offsetY_),
        bottom = static_cast<float>(r.bottom - offsetY_);
  uint32_t c = colour.value;
  if (filled) {
    // Strip order, top pair then bottom pair: two triangles from four vertices. The count passed
    // to drawFlat is of primitives, not vertices.
    const FlatVertex strip[4] = {
        {left, top, 0, c}, {right, top, 0, c}, {left, bottom, 0, c}, {right, bottom, 0, c}};
    drawFlat(kTriangleStrip, 2, strip, colour);
    return;
  }
  // The first corner is repeated to close the outline: five points make four segments.
  const FlatVertex loop[5] = {{left, top, 0, c},
                              {right, top, 0, c},
                              {right, bottom, 0, c},
                              {left, bottom, 0, c},
                              {left, top, 0, c}};
  drawFlat(kLineStrip, 4, loop, colour);
}

void Render2DFFP::drawLine(float x0, float y0, float x1, float y1, Color colour) {
  if (colour.alpha() == 0) return;
  float ox = static_cast<float>(offsetX_), oy = static_cast<float>(offsetY_);
  const FlatVertex line[2] = {{x0 - ox, y0 - oy, 0, colour.value},
                              {x1 - ox, y1 - oy, 0, colour.value}};
  drawFlat(kLineList, 1, line, colour);
}

void Render2DFFP::fillScreen(Color colour, Texture* texture) {
  if (colour.alpha() == 0) return;
  // The offset is left out on purpose of the geometry: the fill spans the view from (0, 0) to its
  // full size wherever the scene is scrolled, and stretches the whole texture over it.
  float w = static_cast<float>(viewWidth_), h = static_cast<float>(viewHeight_);
  uint32_t c = colour.value;
  const TexturedVertex strip[4] = {
      {0, 0, 0, c, 0, 0}, {w, 0, 0, c, 1, 0}, {0, h, 0, c, 0, 1}, {w, h, 0, c, 1, 1}};
  resetTransform(kTransformWorld);
  resetTransform(kTransformTexture0);
  applyCamera();
  setTextStates();
  setBaseStageOperation(texture ? kStageModulate : kStageSelectArgument1);
  disableStage(1);
  registerTexture(texture);
  setTextures(texture, nullptr);
  drawUserPrimitives(kTexturedVertexFlags, kTriangleStrip, 2, strip, sizeof(TexturedVertex));
  restoreDestinationBlend();
}

void Render2DFFP::drawTextBlock(const TextDraw& text, float fraction) {
  if (text.colour.alpha() == 0 || text.glyphCount == 0 || !text.vertices) return;
  setVertexBuffer(text.vertices);
  // A font page the texture trim took off the device comes back on its next draw.
  registerTexture(text.texture);
  setTextures(text.texture, nullptr);
  setWorldTranslation(text.x - offsetX_, text.y - offsetY_);
  applyCamera();
  setModulateStages();
  setTextStates();
  uint32_t n = text.glyphCount;
  // Written as a negated test so that a NaN fraction also enters the branch, where it becomes 0.
  // With 10 glyphs and a fraction of 0.35 the product 3.5 is cut to 3 glyphs, drawn as 6
  // triangles.
  if (!(fraction >= 1.0f)) {
    float clamped = fraction > 0.0f ? fraction : 0.0f;
    n = static_cast<uint32_t>(static_cast<float>(text.glyphCount) * clamped);
  }
  drawTriangles(2 * n);
}

void Render2DFFP::drawParticleBuffer(const ParticleDraw& particles) {
  if (!particles.vertices || particles.liveCount == 0 || !particles.atlas ||
      !particles.atlas->texture) {
    return;
  }
  setVertexBuffer(particles.vertices);
  registerTexture(particles.atlas->texture);
  setTextures(particles.atlas->texture, nullptr);
  setModulateStages();
  setParticleStates(particles.additive);
  setWorldTranslation(-offsetX_, -offsetY_);
  resetTransform(kTransformTexture0);
  // The cap keeps the draw inside the vertex buffer: 120 live particles with a maximum of 100 draw
  // 100, which is 200 triangles.
  uint32_t live =
      particles.liveCount < particles.maxParticles ? particles.liveCount : particles.maxParticles;
  drawTriangles(2 * live);
}

void Render2DFFP::drawMeshBuffers(VertexBuffer* vertices, IndexBuffer* indices,
                                  TextureAtlas* atlas) {
  if (!vertices || !indices) return;
  setVertexBuffer(vertices);
  setIndexBuffer(indices);
  // A mesh without an atlas is still drawn, with no texture set.
  registerTexture(atlas ? atlas->texture : nullptr);
  setTextures(atlas ? atlas->texture : nullptr, nullptr);
  setWorldTranslation(-offsetX_, -offsetY_);
  applyCamera();
  setModulateStages();
  setTextStates();
  // Three indices make a triangle, so the grid mesh's 10944 indices draw 3648 triangles.
  drawIndexedTriangles(vertices->format.vertexCount, indices->indexCount / 3);
}

void Render2DFFP::drawGridMesh(const GridMesh& mesh) {
  drawMeshBuffers(mesh.vertexBuffer, mesh.indexBuffer, mesh.atlas);
}

void Render2DFFP::drawParticles(const particlesystem::Emitter& emitter) {
  drawParticleBuffer(particleDrawOf(emitter));
}

}  // namespace kavrion::video
