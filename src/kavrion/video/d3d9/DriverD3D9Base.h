#pragma once
// What the Direct3D 9 and 9Ex drivers share: the device, its presentation
// parameters and capabilities, the resource registries and every operation that
// does not depend on the Ex interfaces. The twins supply the rest. The device is
// always windowed: full screen is the window's business.
#include <d3d9.h>  // the device, its parameters and capabilities

#include <string>

#include "kavrion/core/Limits.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/d3d9/ResourcesD3D9.h"

namespace kavrion::os {
class DynamicLibrary;
}

namespace kavrion::video {

// Fixed arrays of {resource, entry}; a resource's registry index is its position.
template <typename Resource, typename Entry, uint32_t Capacity>
struct RegistryD3D9 {
  struct Slot {
    Resource* resource;
    Entry* entry;
  };
  Slot slots[Capacity];
  uint32_t count = 0;

  bool quickHas(Resource* r) const {
    return r->registryIndex >= 0 && static_cast<uint32_t>(r->registryIndex) < count &&
           slots[r->registryIndex].resource == r;
  }
  // Finds a resource whose stored index went stale and corrects the index.
  bool search(Resource* r) {
    for (uint32_t i = 0; i < count; ++i) {
      if (slots[i].resource != r) continue;
      r->registryIndex = static_cast<int32_t>(i);
      return true;
    }
    return false;
  }
  bool has(Resource* r) {
    if (!r) return false;
    if (quickHas(r)) return true;
    if (r->registryIndex == -1) return false;
    return search(r);
  }
  bool full() const { return count >= Capacity; }
  void append(Resource* r, Entry* e) {
    slots[count] = {r, e};
    r->registryIndex = static_cast<int32_t>(count++);
  }
  // Swap-remove; deleting the entry releases the device object and the reference.
  void remove(Resource* r) {
    uint32_t i = static_cast<uint32_t>(r->registryIndex);
    Entry* entry = slots[i].entry;
    r->registryIndex = -1;
    slots[i] = slots[--count];
    if (i < count) slots[i].resource->registryIndex = static_cast<int32_t>(i);
    delete entry;
  }
  Entry* entryOf(Resource* r) { return has(r) ? slots[r->registryIndex].entry : nullptr; }
};

class DriverD3D9Base : public IDriver {
 public:
  ~DriverD3D9Base() override;

  bool init(const Settings& settings) override;
  bool isReady() override;
  void resize(int32_t width, int32_t height) override;
  void clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) override;
  void setViewport(const Rectangle& rectangle) override;
  bool beginScene() override;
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

  // Slots 41-44.
  // Fills the back-buffer and depth formats, swap effect and interval for the
  // settings; false when the display mode cannot be read.
  virtual bool fillPresentParameters(const Settings& settings,
                                     D3DPRESENT_PARAMETERS& parameters) = 0;
  virtual void readCaps();
  // Rebuilds every resource around a reset; false keeps them in the facade's
  // restore lists for the next try.
  virtual bool restoreDevice(bool resized);
  virtual bool createDevice() = 0;

  // Test support: the device for reading back the back buffer.
  IDirect3DDevice9* getDevice() const { return device; }
  // Releases every registered resource's device object, always taking the last entry.
  void removeAllResources();

 protected:
  DriverD3D9Base();

  // Sets lastError and returns false: one statement per failure.
  bool fail(const char* text);
  // The twins' own calls.
  virtual bool readDisplayMode(D3DDISPLAYMODE& mode) = 0;
  virtual uint32_t adapterModeCount(D3DFORMAT format) = 0;
  virtual bool enumerateAdapterMode(D3DFORMAT format, uint32_t index, D3DDISPLAYMODE& mode) = 0;
  virtual bool checkDevice() = 0;
  virtual bool resetDevice() = 0;
  virtual IDirect3DSurface9* createDepthStencil(DepthSurface* surface) = 0;

  // Back-buffer and depth format choice shared by both twins.
  void chooseFormats(const Settings& settings, D3DFORMAT displayFormat,
                     D3DPRESENT_PARAMETERS& parameters);
  void applyDefaultStageStates(DWORD stage);
  void applyDefaultRenderStates();
  // Lets go of every bound texture and buffer: a plain Direct3D 9 reset fails
  // while the device still holds default-pool objects.
  void unbindAll();

  uint32_t adapter = D3DADAPTER_DEFAULT;
  D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
  D3DPRESENT_PARAMETERS presentParameters;
  D3DCAPS9 deviceCaps;
  bool lost = false;
  IDirect3DSurface9* savedBackBuffer = nullptr;
  IDirect3DSurface9* savedDepthSurface = nullptr;
  RegistryD3D9<VertexBuffer, VertexBufferD3D9, limits::kD3D9VertexBuffers> vertexBuffers;
  RegistryD3D9<IndexBuffer, IndexBufferD3D9, limits::kD3D9IndexBuffers> indexBuffers;
  RegistryD3D9<Texture, TextureD3D9, limits::kD3D9Textures> textures;
  RegistryD3D9<RenderTarget, RenderTargetD3D9, limits::kD3D9RenderTargets> renderTargets;
  RegistryD3D9<DepthSurface, DepthSurfaceD3D9, limits::kD3D9DepthSurfaces> depthSurfaces;
  uint32_t samplerCache[8][kSamplerSettingCount];
  Caps* caps;
  std::string lastError;
  bool hasError = false;
  os::DynamicLibrary* library = nullptr;
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;
};

}  // namespace kavrion::video
