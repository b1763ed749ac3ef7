#pragma once
// The 2D renderer over fixed-function texture stages: each request sets the
// texture, stage combiners, render states and transforms it needs through the
// facade's caching setters and makes one draw call. It serves both renderer
// kinds the facade chooses between (no shader is needed for any request).
#include <cstdint>

#include "kavrion/video/render2d/Camera.h"
#include "kavrion/video/render2d/IRender2D.h"

namespace kavrion::video {

class IndexBuffer;
class TextureAtlas;
class VertexBuffer;

// The vertices handed to the driver from the renderer's own memory; z is 0.
struct FlatVertex {
  float x, y, z;
  uint32_t colour;  // 0xAARRGGBB
};
struct TexturedVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
struct MaskedVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
  float maskU, maskV;
};
constexpr uint32_t kFlatVertexFlags = 5;
constexpr uint32_t kTexturedVertexFlags = 37;
constexpr uint32_t kMaskedVertexFlags = 69;

// What drawText reads of a laid-out text block.
struct TextDraw {
  VertexBuffer* vertices;  // six vertices per glyph
  Texture* texture;        // the font's
  int32_t x, y;            // view position of the block
  uint32_t glyphCount;
  Color colour;
};

// What drawParticles reads of an emitter.
struct ParticleDraw {
  VertexBuffer* vertices;  // six vertices per particle
  TextureAtlas* atlas;
  uint32_t liveCount;
  uint32_t maxParticles;  // no more than the vertex buffer holds
  bool additive;
};
// The particle system supplies it (the renderer does not include the areas above
// it): the emitter's vertex buffer, atlas, live and maximum counts and blend.
ParticleDraw particleDrawOf(const particlesystem::Emitter& emitter);

class Render2DFFP : public IRender2D {
 public:
  // Needs a started facade: ends with the first view computation.
  Render2DFFP();
  ~Render2DFFP() override;

  bool init() override;
  void setViewSize(int32_t width, int32_t height) override;
  Rectangle getViewRect() override;
  void setOffset(int32_t x, int32_t y) override;

  void drawParticles(const particlesystem::Emitter& emitter) override;
  void drawText(const TextMesh& mesh, float fraction) override;
  void drawSpriteSkewed(const Sprite& sprite, float skew) override;
  void drawSpriteSector(const Sprite& sprite, float start, float end) override;
  using IRender2D::drawSprite;
  void drawSprite(const Sprite& sprite, const Rectangle* clip) override;
  void drawQuad(const Quad& quad) override;
  void drawGridMesh(const GridMesh& mesh) override;
  void fillScreen(Color colour, Texture* texture) override;
  void drawString(const String& text) override;
  void drawString(const char* text) override;
  void drawRect(const Rectangle& rectangle, Color colour, bool filled) override;
  void drawLine(float x0, float y0, float x1, float y1, Color colour) override;
  void setFont(BitmapFont* font) override;

  // The bodies of drawText, drawParticles and drawGridMesh over the parts of
  // their objects they read.
  void drawTextBlock(const TextDraw& text, float fraction);
  void drawParticleBuffer(const ParticleDraw& particles);
  void drawMeshBuffers(VertexBuffer* vertices, IndexBuffer* indices, TextureAtlas* atlas);

  const Camera& getCamera() const { return camera_; }
  bool isViewValid() const { return viewValid_; }

 protected:
  // Sends the view and projection for the current target and view size, only
  // when either changed since the last time.
  void applyCamera();

 private:
  struct SpriteCorners;
  bool spriteCorners(const Sprite& sprite, const Rectangle* clip, float skew,
                     SpriteCorners& out);
  void drawSpriteQuad(const Sprite& sprite, const Rectangle* clip, float skew);
  void bindSprite(const Sprite& sprite);
  void setWorldTranslation(int32_t x, int32_t y);
  void drawFlat(PrimitiveType type, uint32_t count, const FlatVertex* vertices, Color colour);

  int32_t viewWidth_ = 1;
  int32_t viewHeight_ = 1;
  Rectangle viewRect_ = kEmptyRectangle;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
  Camera camera_;
  bool viewValid_ = false;
  TextMesh* textMesh_ = nullptr;  // owned; the block of drawString
};

}  // namespace kavrion::video
