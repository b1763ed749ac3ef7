// Texel sizes, sampler settings, and the in-memory and render-target kinds.
#include "kavrion/video/Texture.h"

#include <algorithm>
#include <cstring>

#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {

void Texture::updateTexelSize() {
  if (width > 0 && height > 0) {
    texelWidth = 1.0f / static_cast<float>(width);
    texelHeight = 1.0f / static_cast<float>(height);
  }
  halfTexelWidth = 0.5f * texelWidth;
  halfTexelHeight = 0.5f * texelHeight;
}

uint32_t Texture::samplerSetting(uint32_t setting) const {
  switch (setting) {
    case kSamplerAddressU: return static_cast<uint32_t>(addressU);
    case kSamplerAddressV: return static_cast<uint32_t>(addressV);
    case kSamplerBorderColour: return borderColour;
    case kSamplerMagFilter: return static_cast<uint32_t>(magFilter);
    case kSamplerMinFilter: return static_cast<uint32_t>(minFilter);
    default: return static_cast<uint32_t>(mipFilter);
  }
}

SoftwareTexture::SoftwareTexture(int32_t width, int32_t height, PixelFormat format) {
  this->width = std::max(width, 0);
  this->height = std::max(height, 0);
  this->format = format;
  mipLevels = 1;
  updateTexelSize();
  store.assign(static_cast<size_t>(rowBytes()) * static_cast<size_t>(this->height), 0);
}

const char* SoftwareTexture::getName() const {
  return (name && *name) ? name : "SoftwareTexture - name undefined.";
}

void SoftwareTexture::fill(MipSurfaces& surfaces) {
  if (surfaces.count == 0 || !surfaces.entries[0].bits) return;
  const LockedLevel& level = surfaces.entries[0];
  uint32_t row = rowBytes();
  auto* out = static_cast<uint8_t*>(level.bits);
  if (level.pitch > 0 && static_cast<uint32_t>(level.pitch) == row) {
    std::memcpy(out, store.data(), store.size());
    return;
  }
  uint32_t pitch = level.pitch > 0 ? static_cast<uint32_t>(level.pitch) : 0;
  uint32_t n = std::min(row, pitch);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(out + static_cast<size_t>(y) * pitch, store.data() + static_cast<size_t>(y) * row, n);
  }
}

uint8_t* SoftwareTexture::markDirty(const Dirty& r) {
  dirty.left = std::min(dirty.left, r.left);
  dirty.top = std::min(dirty.top, r.top);
  dirty.right = std::max(dirty.right, r.right);
  dirty.bottom = std::max(dirty.bottom, r.bottom);
  needsUpload = true;
  changed = 1;
  return store.data();
}

uint8_t* SoftwareTexture::markAllDirty() { return markDirty({0, 0, width, height}); }

RenderTarget::RenderTarget(int32_t width, int32_t height, PixelFormat format) {
  this->width = width;
  this->height = height;
  this->format = format;
  mipLevels = 1;
  updateTexelSize();
}

const char* RenderTarget::getName() const {
  return (name && *name) ? name : "RenderTarget - name undefined.";
}

}  // namespace kavrion::video
