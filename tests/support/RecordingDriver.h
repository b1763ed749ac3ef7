/*
 * Turns the calls of the driver interface into text lines that a test can compare with the
 * sequence it expects. The overrides format their arguments through log into one list, which
 * matching searches and take empties; isReady and getLastError answer without adding a line. Setup
 * is copied at construction, when its capability numbers also go into the shared record, and its
 * other fields decide the later answers about errors, init and readiness. The calls do not affect
 * each other's results beyond the last error: adding a texture does not make hasTexture true.
 */
#pragma once
// A driver for facade tests: logs every interface call as one line of text and
// answers from a few settable fields. Resources are not retained.
#include <string>
#include <vector>

#include "kavrion/video/IDriver.h"

namespace kavrion::video::test {

class RecordingDriver : public IDriver {
 public:
  // Capabilities the driver fills into the facade's record on construction.
  struct Setup {
    // The four numbers are copied once by the constructor; changing the caller's Setup afterwards
    // has no effect on the driver.
    uint32_t textureStages = 2;
    uint32_t maxLights = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    // Both error texts are kept as bare pointers, so they must outlive the driver; string literals
    // do.
    const char* constructError = nullptr;  // getLastError right after construction
    const char* initError = nullptr;       // set by a failing init
    // When false, init returns false and initError becomes the last error.
    bool initResult = true;
    // Independent of init: isReady returns this value before init and after a failed one as well.
    bool ready = true;
  };

  // A separate constructor instead of a default argument, because Setup's member initializers
  // cannot be used in a default argument while the enclosing class is still incomplete.
  RecordingDriver();
  explicit RecordingDriver(const Setup& setup);

  // Lines logged since the last take, then forgotten.
  std::vector<std::string> take();
  // Lines beginning with prefix among those logged and not yet taken.
  std::vector<std::string> matching(const std::string& prefix) const;

  bool init(const Settings& settings) override;
  bool isReady() override;
  void resize(int32_t width, int32_t height) override;
  void clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) override;
  void setViewport(const Rectangle& r) override;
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
  void drawUserPrimitives(uint32_t flags, PrimitiveType type, uint32_t count,
                          const void* vertices, uint32_t stride) override;
  void getCurrentDisplayMode(DisplayMode& mode) override;
  uint32_t getDisplayModeCount() override;
  void getDisplayMode(uint32_t index, DisplayMode& mode) override;
  void setLight(uint32_t index, const Light* light) override;
  const char* getLastError() override;

 private:
  // The attribute lets the compiler check the arguments against the format. The format is
  // parameter 2 and the values start at 3, because the implicit this counts as parameter 1.
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  Setup setup_;
  // Borrowed from the setup, may be null, and changes after construction just when init fails.
  const char* lastError_;
  // Lines in call order since construction or the last take.
  std::vector<std::string> lines_;
};

}  // namespace kavrion::video::test
