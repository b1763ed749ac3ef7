// Creation and upload of the device objects behind registered resources.
#include "kavrion/video/d3d9/ResourcesD3D9.h"

#include <algorithm>
#include <cstring>

#include "kavrion/video/d3d9/D3D9Tables.h"

namespace kavrion::video {

// Direct3D lets a default-pool texture be locked only if it was created with dynamic usage. The
// flag is read at creation and again at upload, so textures have to be recreated after it changes.
bool useDynamicTextures = false;

namespace {

// Copies the buffer's upload range to a locked device range: a dynamic buffer's
// whole content under a discarding lock, a static one's dirty elements in place.
template <typename Buffer, typename Object>
bool uploadRange(Buffer& buffer, Object* object, uint32_t count, uint32_t elementSize,
                 const uint8_t* data, bool dynamic) {
  // A clean buffer succeeds even without a device object, because there is nothing to send.
  if (!buffer.isDirty()) return true;
  const auto range = buffer.uploadRange(count, dynamic);
  if (range.first >= range.end) {  // an empty range: nothing to copy
    buffer.markClean();
    return true;
  }
  // Returns with the buffer still dirty, so the content isn't forgotten and a later upload can
  // send it.
  if (!object) return false;
  // The range counts elements and Lock wants bytes: elements 10 up to 20 of 32 bytes each give
  // offset 320 and size 320. An empty range must not get this far, as Lock takes offset 0 with
  // size 0 for the whole buffer.
  UINT offset = range.first * elementSize;
  UINT size = (range.end - range.first) * elementSize;
  void* bits = nullptr;
  if (FAILED(object->Lock(offset, size, &bits, dynamic ? D3DLOCK_DISCARD : 0))) return false;
  std::memcpy(bits, data + offset, size);
  object->Unlock();
  buffer.markClean();
  return true;
}

}  // namespace

VertexBufferD3D9::VertexBufferD3D9(VertexBuffer* buffer, IDirect3DDevice9* device)
    : EntryD3D9(buffer, device) {
  recreate();
}

bool VertexBufferD3D9::recreate() {
  releaseObject();
  const VertexFormat& f = resource->format;
  DWORD usage = f.dynamic ? (D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY) : D3DUSAGE_WRITEONLY;
  if (FAILED(device->CreateVertexBuffer(f.vertexCount * f.stride, usage, d3d9::vertexFormat(f.flags),
                                        D3DPOOL_DEFAULT, &object, nullptr))) {
    object = nullptr;
    return false;
  }
  // The new object has no content yet. Without this mark a clean resource would skip the upload
  // and leave it unfilled.
  resource->markDirty(0, f.vertexCount);
  return upload();
}

bool VertexBufferD3D9::upload() {
  const VertexFormat& f = resource->format;
  return uploadRange(*resource, object, f.vertexCount, f.stride, resource->data, f.dynamic != 0);
}

IndexBufferD3D9::IndexBufferD3D9(IndexBuffer* buffer, IDirect3DDevice9* device)
    : EntryD3D9(buffer, device) {
  recreate();
}

bool IndexBufferD3D9::recreate() {
  releaseObject();
  DWORD usage = resource->dynamic ? (D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY) : D3DUSAGE_WRITEONLY;
  // Indices are 16 bits wide, hence the factor 2 here and in upload: 6 indices take 12 bytes.
  if (FAILED(device->CreateIndexBuffer(resource->indexCount * 2, usage, D3DFMT_INDEX16,
                                       D3DPOOL_DEFAULT, &object, nullptr))) {
    object = nullptr;
    return false;
  }
  resource->markDirty(0, resource->indexCount);
  return upload();
}

bool IndexBufferD3D9::upload() {
  return uploadRange(*resource, object, resource->indexCount, 2,
                     reinterpret_cast<const uint8_t*>(resource->data), resource->dynamic != 0);
}

TextureD3D9::TextureD3D9(Texture* texture, IDirect3DDevice9* device)
    : EntryD3D9(texture, device) {
  recreate();
}

bool TextureD3D9::recreate() {
  releaseObject();
  DWORD usage = useDynamicTextures ? D3DUSAGE_DYNAMIC : 0;
  if (FAILED(device->CreateTexture(resource->width, resource->height, resource->mipLevels, usage,
                                   d3d9::format(resource->format), D3DPOOL_DEFAULT, &object,
                                   nullptr))) {
    object = nullptr;
    return false;
  }
  // Doesn't look at needsUpload: a new texture is empty and must be filled even if the old one was
  // up to date.
  return upload();
}

bool TextureD3D9::upload() {
  if (!object) return false;
  // Asks the device object for its levels, not the resource, because Direct3D builds the full
  // chain when asked for 0 levels. The direct path fills level 0 alone, so a texture with more
  // levels goes through system memory.
  bool direct = useDynamicTextures && object->GetLevelCount() == 1;
  bool uploaded = direct ? uploadDirect() : uploadThroughSystemMemory();
  if (uploaded) resource->needsUpload = false;
  return uploaded;
}

bool TextureD3D9::uploadDirect() {
  D3DLOCKED_RECT locked;
  if (FAILED(object->LockRect(0, &locked, nullptr, 0))) return false;
  MipSurfaces surfaces;
  surfaces.add({locked.pBits, locked.Pitch, 0});
  resource->fill(surfaces);
  object->UnlockRect(0);
  return true;
}

// Direct3D 9 refuses copies from scratch surfaces to the default pool; a
// system-memory texture and UpdateTexture serve every non-lockable case.
bool TextureD3D9::uploadThroughSystemMemory() {
  // UpdateTexture needs matching formats, so the staging texture copies size, format and level
  // count from the real object.
  D3DSURFACE_DESC desc;
  if (FAILED(object->GetLevelDesc(0, &desc))) return false;
  DWORD levels = object->GetLevelCount();
  IDirect3DTexture9* staging = nullptr;
  if (FAILED(device->CreateTexture(desc.Width, desc.Height, levels, 0, desc.Format,
                                   D3DPOOL_SYSTEMMEM, &staging, nullptr))) {
    return false;
  }
  MipSurfaces surfaces;
  bool everyLevel = true;
  for (DWORD level = 0; level < levels && level < kMaxMipSurfaces; ++level) {
    D3DLOCKED_RECT locked;
    // One level that can't be locked doesn't stop the others, but the upload then counts as
    // failed.
    if (FAILED(staging->LockRect(level, &locked, nullptr, 0))) {
      everyLevel = false;
      continue;
    }
    surfaces.add({locked.pBits, locked.Pitch, level});
  }
  resource->fill(surfaces);
  // Unlocks by the stored level, since index and level differ after a failed lock: with level 1
  // missing, entries 0 and 1 are levels 0 and 2. This must come before UpdateTexture, which can't
  // read locked levels.
  for (uint32_t i = 0; i < surfaces.count; ++i) staging->UnlockRect(surfaces.entries[i].level);
  bool updated = SUCCEEDED(device->UpdateTexture(staging, object));
  staging->Release();
  return everyLevel && updated;
}

RenderTargetD3D9::RenderTargetD3D9(RenderTarget* target, IDirect3DDevice9* device)
    : EntryD3D9(target, device) {
  recreate();
}

bool RenderTargetD3D9::recreate() {
  releaseObject();
  // One level and no upload: the content comes from drawing, so whatever was drawn before is lost
  // when the target is recreated.
  if (FAILED(device->CreateTexture(resource->width, resource->height, 1, D3DUSAGE_RENDERTARGET,
                                   d3d9::format(resource->format), D3DPOOL_DEFAULT, &object,
                                   nullptr))) {
    object = nullptr;
    return false;
  }
  return true;
}


}  // namespace kavrion::video
