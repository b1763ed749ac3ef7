// Software textures: a zero-filled pixel store copied into the driver's level.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/video/Texture.h"

namespace kavrion::video {

// Keeps a texture's pixels in one zero-filled heap store and copies them into the level a driver
// has locked. The constructor sizes the store once from width, height and format; an empty size, a
// format with 0 bytes per pixel or a failed allocation leaves it null, and fill then writes
// nothing. Callers get the store through markDirty or markAllDirty, which also set needsUpload so
// that the texture is sent again.
SoftwareTexture::SoftwareTexture(int32_t width, int32_t height, PixelFormat format) {
  this->width = std::max(width, 0);
  this->height = std::max(height, 0);
  this->format = format;
  mipLevels = 1;
  updateTexelSize();
  uint64_t bytes = rowBytes() * static_cast<uint64_t>(this->height);
  if (bytes == 0) return;
  // The size is computed in 64 bits, so one above SIZE_MAX is refused instead of being cut by the
  // cast.
  if (bytes <= SIZE_MAX) store_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
  if (!store_) {
    log("%s: no memory for %d x %d pixels of %s", "kavrion::video::SoftwareTexture::SoftwareTexture",
        this->width, this->height, pixelFormatName(format));
    return;
  }
  storeBytes_ = bytes;
}

SoftwareTexture::~SoftwareTexture() { std::free(store_); }

uint64_t SoftwareTexture::rowBytes() const {
  return static_cast<uint64_t>(width) * pixelFormatBytes(format);
}

const char* SoftwareTexture::getName() const {
  return name.isEmpty() ? "SoftwareTexture - name undefined." : name.c_str();
}

void SoftwareTexture::fill(MipSurfaces& surfaces) {
  if (surfaces.count == 0 || !surfaces.entries[0].bits || !store_) return;
  const LockedLevel& level = surfaces.entries[0];
  if (level.pitch <= 0) return;
  uint64_t row = rowBytes();
  uint64_t pitch = static_cast<uint64_t>(level.pitch);
  auto* out = static_cast<uint8_t*>(level.bits);
  if (pitch == row) {
    std::memcpy(out, store_, static_cast<size_t>(storeBytes_));
    return;
  }
  // A 3 x 2 A8R8G8B8 store has rows of 12 bytes; at pitch 16, row 1 goes from store offset 12 to
  // level offset 16.
  size_t n = static_cast<size_t>(std::min(row, pitch));
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(out + static_cast<uint64_t>(y) * pitch, store_ + static_cast<uint64_t>(y) * row, n);
  }
}

uint8_t* SoftwareTexture::markDirty(const Rectangle& r) {
  dirty.left = std::min(dirty.left, r.left);
  dirty.top = std::min(dirty.top, r.top);
  dirty.right = std::max(dirty.right, r.right);
  dirty.bottom = std::max(dirty.bottom, r.bottom);
  needsUpload = true;
  changed = 1;
  return store_;
}

uint8_t* SoftwareTexture::markAllDirty() { return markDirty({0, 0, width, height}); }

}  // namespace kavrion::video
