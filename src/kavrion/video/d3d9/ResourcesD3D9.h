#pragma once
// The device entries of the Direct3D registries: each pairs an engine resource
// with its default-pool device object, holding a reference on both the resource
// and the device. An entry whose device object could not be created has none.
#include <d3d9.h>  // the device object interfaces

#include "kavrion/video/DepthSurface.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"

namespace kavrion::video {

// Textures are made with dynamic usage and locked directly; readCaps clears it (see
// there), the tests set it to reach that path.
extern bool useDynamicTextures;

// What every entry shares: a reference on the engine resource and one on the
// device, both held until the entry goes, and the device object it releases.
template <typename Resource, typename Object>
class EntryD3D9 {
 public:
  EntryD3D9(Resource* resource, IDirect3DDevice9* device, Object* object = nullptr)
      : resource(resource), device(device), object(object) {
    resource->retain();
    device->AddRef();
  }
  ~EntryD3D9() {
    releaseObject();
    device->Release();
    resource->release();
  }
  EntryD3D9(const EntryD3D9&) = delete;
  EntryD3D9& operator=(const EntryD3D9&) = delete;

  void releaseObject() {
    if (object) object->Release();
    object = nullptr;
  }

  Resource* resource;
  IDirect3DDevice9* device;
  Object* object;
};

class VertexBufferD3D9 : public EntryD3D9<VertexBuffer, IDirect3DVertexBuffer9> {
 public:
  VertexBufferD3D9(VertexBuffer* buffer, IDirect3DDevice9* device);

  // Copies the dirty range to the device; a failed lock keeps it dirty.
  bool upload();
  bool recreate();
};

class IndexBufferD3D9 : public EntryD3D9<IndexBuffer, IDirect3DIndexBuffer9> {
 public:
  IndexBufferD3D9(IndexBuffer* buffer, IDirect3DDevice9* device);

  bool upload();
  bool recreate();
};

class TextureD3D9 : public EntryD3D9<Texture, IDirect3DTexture9> {
 public:
  TextureD3D9(Texture* texture, IDirect3DDevice9* device);

  // Fills the device texture from the engine texture. needsUpload is cleared
  // only when every level reached the device.
  bool upload();
  bool recreate();

 private:
  bool uploadDirect();
  bool uploadThroughSystemMemory();
};

class RenderTargetD3D9 : public EntryD3D9<RenderTarget, IDirect3DTexture9> {
 public:
  RenderTargetD3D9(RenderTarget* target, IDirect3DDevice9* device);

  bool recreate();
};

class DepthSurfaceD3D9 : public EntryD3D9<DepthSurface, IDirect3DSurface9> {
 public:
  // Takes the surface the driver created (or null).
  DepthSurfaceD3D9(DepthSurface* surface, IDirect3DDevice9* device, IDirect3DSurface9* object)
      : EntryD3D9(surface, device, object) {}
};

}  // namespace kavrion::video
