#pragma once
// The one interface every video driver implements, in the engine's slot order.
// Drivers are created and called by the video facade (kavrion/video/Video.h) on
// the main thread only. Resource arguments are owned by their callers; a driver
// that registers a resource may hold references on it (the Direct3D drivers do).
#include <cstdint>
#include <vector>

#include "kavrion/video/VideoTypes.h"

namespace kavrion {
class Matrix4;
}

namespace kavrion::video {

class DepthSurface;
class IndexBuffer;
class RenderTarget;
class Texture;
class VertexBuffer;

class IDriver {
 public:
  // Releases every device object and registry entry.
  virtual ~IDriver() = default;

  // Creates the device for the settings' window; false with a getLastError text.
  virtual bool init(const Settings& settings) = 0;
  // A device exists.
  virtual bool isReady() = 0;
  // The new back-buffer size; the device is reset when ready.
  virtual void resize(int32_t width, int32_t height) = 0;
  // Clears the whole target; nothing when no ClearFlags bit is set.
  virtual void clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) = 0;
  // Depth range 0..1.
  virtual void setViewport(const Rectangle& rectangle) = 0;
  // False when the frame cannot be drawn (device lost and not yet restored).
  virtual bool beginScene() = 0;
  // Ends the scene and presents the back buffer.
  virtual bool endScene() = 0;
  virtual void setTransform(TransformKind kind, const Matrix4& matrix) = 0;
  // Sets the slot to the matrix the facade cached (the identity).
  virtual void resetTransform(TransformKind kind) = 0;
  virtual void setRenderState(RenderState state, uint32_t value) = 0;
  // Applies all eight fields; the mask is the facade's business.
  virtual void setTextureStage(uint32_t stage, const TextureStageState& record) = 0;
  // Puts the device's own states to the driver's defaults.
  virtual void applyDefaultStates() = 0;

  // Registering creates the device object and uploads the data. True when already
  // registered; false for null or a full registry.
  virtual bool addDepthSurface(DepthSurface* surface) = 0;
  virtual bool addTexture(Texture* texture) = 0;
  virtual bool addIndexBuffer(IndexBuffer* buffer) = 0;
  virtual bool addVertexBuffer(VertexBuffer* buffer) = 0;
  // Unregisters and releases the device object (and any reference the driver held).
  virtual void removeDepthSurface(DepthSurface* surface) = 0;
  virtual void removeTexture(Texture* texture) = 0;
  virtual void removeIndexBuffer(IndexBuffer* buffer) = 0;
  virtual void removeVertexBuffer(VertexBuffer* buffer) = 0;
  virtual bool hasDepthSurface(DepthSurface* surface) = 0;
  virtual bool hasTexture(Texture* texture) = 0;
  virtual bool hasIndexBuffer(IndexBuffer* buffer) = 0;
  virtual bool hasVertexBuffer(VertexBuffer* buffer) = 0;
  // Append every registered resource of the kind, each retained for the list.
  virtual void listDepthSurfaces(std::vector<DepthSurface*>& out) = 0;
  virtual void listTextures(std::vector<Texture*>& out) = 0;
  virtual void listIndexBuffers(std::vector<IndexBuffer*>& out) = 0;
  virtual void listVertexBuffers(std::vector<VertexBuffer*>& out) = 0;

  // Binds the texture (null unbinds), uploading it first when it needs an upload,
  // and applies its sampler settings.
  virtual void setTexture(uint32_t stage, Texture* texture) = 0;
  // Upload the dirty range first; null unbinds.
  virtual void setIndexBuffer(IndexBuffer* buffer) = 0;
  virtual void setVertexBuffer(VertexBuffer* buffer) = 0;
  // Null returns to the back buffer, resp. the default depth buffer.
  virtual void setRenderTarget(RenderTarget* target, DepthSurface* depth) = 0;

  virtual void drawPrimitives(PrimitiveType type, uint32_t startVertex, uint32_t count) = 0;
  virtual void drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t count) = 0;
  // Vertices from caller memory; flags as in VertexFormat.
  virtual void drawUserPrimitives(uint32_t vertexFlags, PrimitiveType type, uint32_t count,
                                  const void* vertices, uint32_t stride) = 0;

  // The mode record is left unchanged on failure or for an index out of range.
  virtual void getCurrentDisplayMode(DisplayMode& mode) = 0;
  virtual uint32_t getDisplayModeCount() = 0;
  virtual void getDisplayMode(uint32_t index, DisplayMode& mode) = 0;
  // Null disables the light.
  virtual void setLight(uint32_t index, const Light* light) = 0;
  // The driver's last error; null when there is none. Reading does not clear it.
  virtual const char* getLastError() = 0;
};

}  // namespace kavrion::video
