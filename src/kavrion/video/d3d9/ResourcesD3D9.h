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

// Set by readCaps: the device can lock default-pool textures made with dynamic usage.
extern bool useDynamicTextures;

class VertexBufferD3D9 {
 public:
  VertexBufferD3D9(VertexBuffer* buffer, IDirect3DDevice9* device);
  ~VertexBufferD3D9();
  VertexBufferD3D9(const VertexBufferD3D9&) = delete;
  VertexBufferD3D9& operator=(const VertexBufferD3D9&) = delete;

  // Copies the dirty range to the device; a failed lock keeps it dirty.
  bool upload();
  void releaseObject();
  bool recreate();

  VertexBuffer* resource;
  IDirect3DDevice9* device;
  IDirect3DVertexBuffer9* object = nullptr;
};

class IndexBufferD3D9 {
 public:
  IndexBufferD3D9(IndexBuffer* buffer, IDirect3DDevice9* device);
  ~IndexBufferD3D9();
  IndexBufferD3D9(const IndexBufferD3D9&) = delete;
  IndexBufferD3D9& operator=(const IndexBufferD3D9&) = delete;

  bool upload();
  void releaseObject();
  bool recreate();

  IndexBuffer* resource;
  IDirect3DDevice9* device;
  IDirect3DIndexBuffer9* object = nullptr;
};

class TextureD3D9 {
 public:
  TextureD3D9(Texture* texture, IDirect3DDevice9* device);
  ~TextureD3D9();
  TextureD3D9(const TextureD3D9&) = delete;
  TextureD3D9& operator=(const TextureD3D9&) = delete;

  // Fills the device texture from the engine texture. needsUpload is cleared
  // only when every level reached the device.
  bool upload();
  void releaseObject();
  bool recreate();

  Texture* resource;
  IDirect3DDevice9* device;
  IDirect3DTexture9* object = nullptr;

 private:
  bool uploadDirect();
  bool uploadThroughSystemMemory();
};

class RenderTargetD3D9 {
 public:
  RenderTargetD3D9(RenderTarget* target, IDirect3DDevice9* device);
  ~RenderTargetD3D9();
  RenderTargetD3D9(const RenderTargetD3D9&) = delete;
  RenderTargetD3D9& operator=(const RenderTargetD3D9&) = delete;

  void releaseObject();
  bool recreate();

  RenderTarget* resource;
  IDirect3DDevice9* device;
  IDirect3DTexture9* object = nullptr;
};

class DepthSurfaceD3D9 {
 public:
  // Takes the surface the driver created (or null).
  DepthSurfaceD3D9(DepthSurface* surface, IDirect3DDevice9* device, IDirect3DSurface9* object);
  ~DepthSurfaceD3D9();
  DepthSurfaceD3D9(const DepthSurfaceD3D9&) = delete;
  DepthSurfaceD3D9& operator=(const DepthSurfaceD3D9&) = delete;

  void releaseObject();

  DepthSurface* resource;
  IDirect3DDevice9* device;
  IDirect3DSurface9* object;
};

}  // namespace kavrion::video
