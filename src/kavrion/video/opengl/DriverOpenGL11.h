#pragma once
// The OpenGL ladder's base: the OpenGL 1.1 driver. Fixed-function pipeline,
// immediate mode or client arrays over the engine buffers' memory copies, texture
// environment modes on one stage. The 1.2, 1.3 and 1.4 drivers derive from it in
// turn, each overriding what its version adds. Textures are the only resources
// with GL objects; there are no render targets, depth surfaces, display modes,
// lights or lost contexts.
#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Limits.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/Matrix4.h"

namespace kavrion::video {

class TextureOpenGL;

struct GLTextureEntry {
  Texture* texture;
  TextureOpenGL* object;
};

class DriverOpenGL11 : public IDriver {
 public:
  DriverOpenGL11();
  // Removes every texture, last first, then releases the context.
  ~DriverOpenGL11() override;

  bool init(const Settings& settings) override;
  bool isReady() override;
  void resize(int32_t width, int32_t height) override;
  void clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) override;
  void setViewport(const Rectangle& rectangle) override;
  bool beginScene() override;
  bool endScene() override;
  void setTransform(TransformKind kind, const Matrix4& matrix) override;
  void resetTransform(TransformKind kind) override;
  void setRenderState(RenderState state, uint32_t value) override;
  void setTextureStage(uint32_t stage, const TextureStageState& record) override;
  void applyDefaultStates() override;
  bool addDepthSurface(DepthSurface* surface) override;
  bool addTexture(Texture* texture) override;
  bool addIndexBuffer(IndexBuffer* buffer) override;
  bool addVertexBuffer(VertexBuffer* buffer) override;
  void removeDepthSurface(DepthSurface* surface) override;
  void removeTexture(Texture* texture) override;
  void removeIndexBuffer(IndexBuffer* buffer) override;
  void removeVertexBuffer(VertexBuffer* buffer) override;
  bool hasDepthSurface(DepthSurface* surface) override;
  bool hasTexture(Texture* texture) override;
  bool hasIndexBuffer(IndexBuffer* buffer) override;
  bool hasVertexBuffer(VertexBuffer* buffer) override;
  void listDepthSurfaces(std::vector<DepthSurface*>& out) override;
  void listTextures(std::vector<Texture*>& out) override;
  void listIndexBuffers(std::vector<IndexBuffer*>& out) override;
  void listVertexBuffers(std::vector<VertexBuffer*>& out) override;
  void setTexture(uint32_t stage, Texture* texture) override;
  void setIndexBuffer(IndexBuffer* buffer) override;
  void setVertexBuffer(VertexBuffer* buffer) override;
  void setRenderTarget(RenderTarget* target, DepthSurface* depth) override;
  void drawPrimitives(PrimitiveType type, uint32_t startVertex, uint32_t count) override;
  void drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                             uint32_t startIndex, uint32_t count) override;
  void drawUserPrimitives(uint32_t vertexFlags, PrimitiveType type, uint32_t count,
                          const void* vertices, uint32_t stride) override;
  void getCurrentDisplayMode(DisplayMode& mode) override;
  uint32_t getDisplayModeCount() override;
  void getDisplayMode(uint32_t index, DisplayMode& mode) override;
  void setLight(uint32_t index, const Light* light) override;
  const char* getLastError() override;

  // The capabilities and format substitutes the rung offers.
  virtual void readCaps();
  // The engine address modes as the rung's GL wrap modes.
  virtual void initWrapModes();
  // The engine stage operations as texture-environment (1.1, 1.2) or combiner modes.
  virtual void initStageOperations();
  // How each engine format is stored at this rung.
  virtual void initFormats();
  // A GL texture object of the rung's kind for the texture, uploaded; null when
  // none can be made.
  virtual TextureOpenGL* createTexture(Texture* texture);

  // Test support: the registry entry of a registered texture, else null.
  TextureOpenGL* textureObject(Texture* texture);
  uint32_t textureCount() const { return textures_.count(); }

 protected:
  // The upload path shared by createTexture and setTexture: stage is the one
  // being bound (its facade entry is the texture and stays), or -1.
  void uploadTexture(TextureOpenGL& object, int32_t stage);
  // Gives a new object its GL name and first parameters and uploads it.
  TextureOpenGL* prepareTexture(TextureOpenGL* object);
  // Binds a texture to the stage's unit (0 for one not registered), uploading it
  // first when it needs it.
  void bindTexture(uint32_t stage, Texture* texture);
  // Makes the stage's texture unit the active one (one unit below 1.3).
  virtual void selectTextureUnit(uint32_t stage);
  // The texture-coordinate sets of a vertex format (at most three).
  uint32_t texCoordSets(uint32_t vertexFlags) const;
  // A vertex's texture coordinates in immediate mode: the first set below 1.3.
  virtual void sendTexCoords(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets);
  // An indexed draw whose indices lie in [lowest, highest], already checked
  // against both buffers: vertex by vertex below 1.2.
  virtual void drawIndexedRange(PrimitiveType type, uint32_t minIndex, uint32_t lowest,
                                uint32_t highest, const uint16_t* indices, uint32_t n);
  // Leaves the facade's bound textures unbound on the device and in its cache,
  // except the given stage's when it holds the texture being bound.
  void unbindFacadeTextures(int32_t keepStage, Texture* keep);
  // The sampler parameters of the bound texture, sent where they changed.
  void applyTextureParameters(TextureOpenGL& object);
  // Whether a draw must go vertex by vertex: the colours are sent one by one.
  virtual bool needsImmediate(uint32_t vertexFlags) const;
  // One vertex in immediate mode from its components at the format's places.
  void sendVertex(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets);
  void drawArrays(const uint8_t* data, uint32_t flags, const uint32_t* offsets, uint32_t stride,
                  uint32_t mode, uint32_t first, uint32_t n);
  void drawImmediate(const uint8_t* data, uint32_t flags, const uint32_t* offsets, uint32_t stride,
                     uint32_t mode, uint32_t first, uint32_t n);
  void drawImmediateIndexed(const VertexBuffer& buffer, const uint16_t* indices, uint32_t mode,
                            uint32_t minIndex, uint32_t n);
  void setClientArrays(const uint8_t* data, uint32_t flags, const uint32_t* offsets,
                       uint32_t stride);
  void clearClientArrays(uint32_t flags);
  // The base defaults shared by every rung (the 1.1 list).
  void applyBaseDefaults();
  // The facade's screen height, for flipping rows.
  int32_t screenHeight() const;
  // Loads the projection, moved up by a small part of a pixel: GL counts rows from
  // the bottom, so a triangle edge through pixel centres would otherwise take the
  // other row than on Direct3D. The shift makes every such tie go Direct3D's way.
  void loadProjection();

  const char* lastError_ = nullptr;
  Caps* caps_;
  VertexBuffer* vertexBuffer_ = nullptr;
  IndexBuffer* indexBuffer_ = nullptr;
  FixedArray<GLTextureEntry, limits::kGLTextureEntries> textures_;
  bool texturingOn_ = false;
  uint32_t clearColour_ = 0;
  float clearDepth_ = 1.0f;
  uint32_t clearStencil_ = 0;
  Matrix4 world_;
  Matrix4 view_;
  Matrix4 projection_;
  int32_t viewportHeight_ = 0;
};

}  // namespace kavrion::video
