/*
 * Answers each driver call with a fixed value and keeps no record of earlier calls, so they may
 * come in any order. Starting, scene calls and registering a non-null resource report success,
 * while the calls without a result leave their arguments untouched. The one piece of set-up is the
 * constructor, which fills the capability record that callers consult.
 */
#pragma once
// The driver that does nothing: the factory's last candidate. It starts without
// an error and draws nothing; its maximum texture size of 0 makes the game's
// capability test reject it.
#include "kavrion/video/IDriver.h"

namespace kavrion::video {

class DriverStub : public IDriver {
 public:
  DriverStub();

  // The settings are ignored, and isReady answers true even before this call.
  bool init(const Settings&) override { return true; }
  bool isReady() override { return true; }
  void resize(int32_t, int32_t) override {}
  void clear(uint32_t, const uint32_t*, float, uint32_t) override {}
  void setViewport(const Rectangle&) override {}
  bool beginScene() override { return true; }
  bool endScene() override { return true; }
  void setTransform(TransformKind, const Matrix4&) override {}
  void resetTransform(TransformKind) override {}
  void setRenderState(RenderState, uint32_t) override {}
  void setTextureStage(uint32_t, const TextureStageState&) override {}
  void applyDefaultStates() override {}
  // Null is refused, as the interface demands, but nothing is stored or retained for a surface
  // that is accepted.
  bool addDepthSurface(DepthSurface* surface) override { return surface != nullptr; }
  bool addTexture(Texture* texture) override { return texture != nullptr; }
  bool addIndexBuffer(IndexBuffer* buffer) override { return buffer != nullptr; }
  bool addVertexBuffer(VertexBuffer* buffer) override { return buffer != nullptr; }
  void removeDepthSurface(DepthSurface*) override {}
  void removeTexture(Texture*) override {}
  void removeIndexBuffer(IndexBuffer*) override {}
  void removeVertexBuffer(VertexBuffer*) override {}
  // Without a registry this can only test for null: a surface that was not added, or was already
  // removed, is still reported as present. The other three kinds behave alike.
  bool hasDepthSurface(DepthSurface* surface) override { return surface != nullptr; }
  bool hasTexture(Texture* texture) override { return texture != nullptr; }
  bool hasIndexBuffer(IndexBuffer* buffer) override { return buffer != nullptr; }
  bool hasVertexBuffer(VertexBuffer* buffer) override { return buffer != nullptr; }
  // Nothing is appended, whatever was added before.
  void listDepthSurfaces(std::vector<DepthSurface*>&) override {}
  void listTextures(std::vector<Texture*>&) override {}
  void listIndexBuffers(std::vector<IndexBuffer*>&) override {}
  void listVertexBuffers(std::vector<VertexBuffer*>&) override {}
  void setTexture(uint32_t, Texture*) override {}
  void setIndexBuffer(IndexBuffer*) override {}
  void setVertexBuffer(VertexBuffer*) override {}
  void setRenderTarget(RenderTarget*, DepthSurface*) override {}
  void drawPrimitives(PrimitiveType, uint32_t, uint32_t) override {}
  void drawIndexedPrimitives(PrimitiveType, uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void drawUserPrimitives(uint32_t, PrimitiveType, uint32_t, const void*, uint32_t) override {}
  // The record stays as the caller left it, so it needs a usable value beforehand.
  void getCurrentDisplayMode(DisplayMode&) override {}
  uint32_t getDisplayModeCount() override { return 0; }
  void getDisplayMode(uint32_t, DisplayMode&) override {}
  void setLight(uint32_t, const Light*) override {}
  const char* getLastError() override { return nullptr; }
};

IDriver* createDriverStub();

}  // namespace kavrion::video
