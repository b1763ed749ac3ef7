// The five resource registries of the Direct3D drivers and the bind operations.
// A resource that is not registered, or whose entry has no device object, binds
// nothing: the draw then shows nothing instead of reading a stale object.
#include "kavrion/video/d3d9/D3D9Tables.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"

namespace kavrion::video {

namespace {

// Appends after whatever the vector already holds and takes one reference for each listed
// resource, so the caller has to release each pointer it gets.
template <typename Registry, typename Resource>
void listInto(Registry& registry, std::vector<Resource*>& out) {
  out.reserve(out.size() + registry.count);
  for (uint32_t i = 0; i < registry.count; ++i) {
    registry.slots[i].resource->retain();
    out.push_back(registry.slots[i].resource);
  }
}

// Takes the last slot each time, so it doesn't depend on how a removal fills a gap further down.
// The loop ends because each removal lowers the count.
template <typename Registry>
void removeEvery(Registry& registry) {
  while (registry.count > 0) registry.remove(registry.slots[registry.count - 1].resource);
}

// Gives null for a null pointer as well as for a plain texture, so callers can pass either. The
// result decides which of the two texture registries is used.
RenderTarget* asRenderTarget(Texture* texture) { return dynamic_cast<RenderTarget*>(texture); }

}  // namespace

// True means the buffer is registered, now or from before, so adding it twice makes no second
// entry. It doesn't promise a device object: the entry's constructor drops the result of recreate,
// and the entry is kept without one.
bool DriverD3D9Base::addVertexBuffer(VertexBuffer* buffer) {
  if (!buffer) return false;
  if (vertexBuffers.has(buffer)) return true;
  if (vertexBuffers.full() || !device) return false;
  vertexBuffers.append(buffer, new VertexBufferD3D9(buffer, device));
  return true;
}

bool DriverD3D9Base::addIndexBuffer(IndexBuffer* buffer) {
  if (!buffer) return false;
  if (indexBuffers.has(buffer)) return true;
  if (indexBuffers.full() || !device) return false;
  indexBuffers.append(buffer, new IndexBufferD3D9(buffer, device));
  return true;
}

bool DriverD3D9Base::addTexture(Texture* texture) {
  if (!texture) return false;
  if (hasTexture(texture)) return true;
  if (!device) return false;
  // A render target is also a texture, but its device object is created differently and is never
  // uploaded, so it has its own registry. Fullness is tested per registry: a full texture registry
  // doesn't stop a render target.
  if (RenderTarget* target = asRenderTarget(texture)) {
    if (renderTargets.full()) return false;
    renderTargets.append(target, new RenderTargetD3D9(target, device));
    return true;
  }
  if (textures.full()) return false;
  textures.append(texture, new TextureD3D9(texture, device));
  return true;
}

bool DriverD3D9Base::addDepthSurface(DepthSurface* surface) {
  if (!surface) return false;
  if (depthSurfaces.has(surface)) return true;
  if (depthSurfaces.full() || !device) return false;
  // The driver variant creates the surface, and the entry takes over that reference. A null
  // surface still gives a registered entry, which later binds no depth surface.
  depthSurfaces.append(surface, new DepthSurfaceD3D9(surface, device, createDepthStencil(surface)));
  return true;
}

void DriverD3D9Base::removeVertexBuffer(VertexBuffer* buffer) {
  if (vertexBuffers.has(buffer)) vertexBuffers.remove(buffer);
}

void DriverD3D9Base::removeIndexBuffer(IndexBuffer* buffer) {
  if (indexBuffers.has(buffer)) indexBuffers.remove(buffer);
}

void DriverD3D9Base::removeTexture(Texture* texture) {
  if (!texture) return;
  // The same cast as in addTexture, so the search goes to the registry the texture was put in. An
  // unregistered texture is left alone.
  RenderTarget* target = asRenderTarget(texture);
  if (target && renderTargets.has(target)) {
    renderTargets.remove(target);
  } else if (!target && textures.has(texture)) {
    textures.remove(texture);
  }
}

void DriverD3D9Base::removeDepthSurface(DepthSurface* surface) {
  if (depthSurfaces.has(surface)) depthSurfaces.remove(surface);
}

bool DriverD3D9Base::hasVertexBuffer(VertexBuffer* buffer) { return vertexBuffers.has(buffer); }
bool DriverD3D9Base::hasIndexBuffer(IndexBuffer* buffer) { return indexBuffers.has(buffer); }
bool DriverD3D9Base::hasDepthSurface(DepthSurface* surface) { return depthSurfaces.has(surface); }

// The quick index test in both registries first, then the searches in both.
bool DriverD3D9Base::hasTexture(Texture* texture) {
  if (!texture) return false;
  RenderTarget* target = asRenderTarget(texture);
  if (textures.quickHas(texture) || (target && renderTargets.quickHas(target))) return true;
  // An index of -1 settles the matter without a search. With any other index a failed quick test
  // isn't final, and the slots are searched.
  if (texture->registryIndex == -1) return false;
  return textures.search(texture) || (target && renderTargets.search(target));
}

void DriverD3D9Base::listVertexBuffers(std::vector<VertexBuffer*>& out) { listInto(vertexBuffers, out); }
void DriverD3D9Base::listIndexBuffers(std::vector<IndexBuffer*>& out) { listInto(indexBuffers, out); }
void DriverD3D9Base::listDepthSurfaces(std::vector<DepthSurface*>& out) { listInto(depthSurfaces, out); }

void DriverD3D9Base::listTextures(std::vector<Texture*>& out) {
  out.reserve(out.size() + textures.count + renderTargets.count);
  listInto(textures, out);
  for (uint32_t i = 0; i < renderTargets.count; ++i) {
    renderTargets.slots[i].resource->retain();
    out.push_back(renderTargets.slots[i].resource);
  }
}

void DriverD3D9Base::removeAllResources() {
  removeEvery(vertexBuffers);
  removeEvery(indexBuffers);
  removeEvery(textures);
  removeEvery(renderTargets);
  removeEvery(depthSurfaces);
}

// Direct3D holds its own reference on what is bound, so an object released by its entry would live
// on while still set here. Needs a device.
void DriverD3D9Base::unbindAll() {
  for (DWORD stage = 0; stage < 8; ++stage) device->SetTexture(stage, nullptr);
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
}

void DriverD3D9Base::setTexture(uint32_t stage, Texture* texture) {
  IDirect3DTexture9* object = nullptr;
  if (RenderTarget* target = asRenderTarget(texture)) {
    // A render target is bound without an upload, since its pixels come from drawing and not from
    // engine memory.
    if (RenderTargetD3D9* entry = renderTargets.entryOf(target)) object = entry->object;
  } else if (TextureD3D9* entry = textures.entryOf(texture)) {
    // The result is ignored: after a failed upload needsUpload stays set, so the next bind tries
    // again, while the object is bound as it is.
    if (texture->needsUpload) entry->upload();
    object = entry->object;
  }
  device->SetTexture(stage, object);
  // Without an object there is nothing to sample, so the sampler states and their cache stay in
  // step as they were. The stage test also guards the index into samplerCache.
  if (!object || stage >= 8) return;
  for (uint32_t setting = 0; setting < kSamplerSettingCount; ++setting) {
    uint32_t value = texture->samplerSetting(setting);
    // The cache holds the engine's values, not the mapped ones, so binding with unchanged settings
    // makes no SetSamplerState call. Code that sets sampler states elsewhere would have to update
    // the cache too.
    if (samplerCache[stage][setting] == value) continue;
    samplerCache[stage][setting] = value;
    DWORD mapped = value;
    if (setting <= kSamplerAddressV) mapped = d3d9::addressMode(value);
    if (setting >= kSamplerMagFilter) mapped = d3d9::textureFilter(value);
    device->SetSamplerState(stage, d3d9::samplerSetting(setting), mapped);
  }
}

void DriverD3D9Base::setIndexBuffer(IndexBuffer* buffer) {
  IndexBufferD3D9* entry = indexBuffers.entryOf(buffer);
  // Costs little for a clean buffer, where upload returns at once. If the lock fails the buffer
  // stays dirty and the next bind tries again.
  if (entry) entry->upload();
  device->SetIndices(entry ? entry->object : nullptr);
}

void DriverD3D9Base::setVertexBuffer(VertexBuffer* buffer) {
  VertexBufferD3D9* entry = vertexBuffers.entryOf(buffer);
  if (entry) entry->upload();
  // This test also protects the reads of buffer->format below, which a null buffer must not reach.
  if (!entry || !entry->object) {
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetFVF(0);
    return;
  }
  device->SetStreamSource(0, entry->object, 0, buffer->format.stride);
  device->SetFVF(d3d9::vertexFormat(buffer->format.flags));
}

// The surfaces in place at the first switch are saved once. Going from target A to target B and
// then to null therefore brings back the original back buffer, not A.
void DriverD3D9Base::setRenderTarget(RenderTarget* target, DepthSurface* depth) {
  IDirect3DSurface9* colour = nullptr;
  if (target) {
    if (!savedBackBuffer) device->GetRenderTarget(0, &savedBackBuffer);
    RenderTargetD3D9* entry = renderTargets.entryOf(target);
    if (!entry || !entry->object || FAILED(entry->object->GetSurfaceLevel(0, &colour))) return;
  } else {
    // The saved reference moves into colour. GetSurfaceLevel also hands over one, so on both paths
    // colour owns a single reference, which the last line gives back after the device has taken
    // its own.
    colour = savedBackBuffer;
    savedBackBuffer = nullptr;
  }
  IDirect3DSurface9* depthSurface = nullptr;
  bool putBack = false;
  if (depth) {
    if (!savedDepthSurface) device->GetDepthStencilSurface(&savedDepthSurface);
    if (DepthSurfaceD3D9* entry = depthSurfaces.entryOf(depth)) depthSurface = entry->object;
  } else {
    depthSurface = savedDepthSurface;
    savedDepthSurface = nullptr;
    // Only the saved surface carries a reference owned here. One taken from a registry entry is
    // borrowed, and releasing it would leave the entry with a dangling pointer.
    putBack = depthSurface != nullptr;
  }
  if (colour) device->SetRenderTarget(0, colour);
  device->SetDepthStencilSurface(depthSurface);
  if (putBack) depthSurface->Release();
  if (colour) colour->Release();
}

}  // namespace kavrion::video
