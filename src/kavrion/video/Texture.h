#pragma once
// Textures: the engine's description of an image a driver can sample. A texture
// keeps no driver resource; a driver registers it and asks it to fill the locked
// levels it prepares whenever it uploads (at registration, when the needs-upload
// flag is set, after a lost device).
#include <cstdint>
#include <vector>

#include "kavrion/video/PixelFormat.h"
#include "kavrion/video/VideoObject.h"

namespace kavrion::video {

struct LockedLevel {
  void* bits;
  int32_t pitch;  // bytes per row
  uint32_t level;
};

constexpr uint32_t kMaxMipSurfaces = 13;

// The levels a driver could lock, in ascending level order; a level that could
// not be locked is left out.
struct MipSurfaces {
  LockedLevel entries[kMaxMipSurfaces];
  uint32_t count = 0;

  bool add(const LockedLevel& level) {
    if (count >= kMaxMipSurfaces) return false;
    entries[count++] = level;
    return true;
  }
};

class Texture : public VideoObject {
 public:
  virtual const char* getName() const = 0;
  // Writes the pixels into the surfaces the driver prepared.
  virtual void fill(MipSurfaces& surfaces) = 0;

  void updateTexelSize();

  int32_t width = 0;
  int32_t height = 0;
  int32_t mipLevels = 0;
  PixelFormat format = kFormatNone;
  float texelWidth = 0.0f;
  float texelHeight = 0.0f;
  float halfTexelWidth = 0.0f;
  float halfTexelHeight = 0.0f;
  bool needsUpload = true;
  // The sampler settings, in SamplerSetting order.
  int32_t addressU = 2;
  int32_t addressV = 2;
  uint32_t borderColour = 0;
  int32_t magFilter = 2;
  int32_t minFilter = 2;
  int32_t mipFilter = 0;

  uint32_t samplerSetting(uint32_t setting) const;
};

// A texture with its pixels in memory, one level.
class SoftwareTexture : public Texture {
 public:
  SoftwareTexture(int32_t width, int32_t height, PixelFormat format);

  const char* getName() const override;
  void fill(MipSurfaces& surfaces) override;

  struct Dirty {
    int32_t left, top, right, bottom;
  };
  // Both grow the dirty rectangle, set needs-upload and return the pixel store.
  uint8_t* markDirty(const Dirty& rectangle);
  uint8_t* markAllDirty();

  uint32_t rowBytes() const { return static_cast<uint32_t>(width) * pixelFormatBytes(format); }
  uint8_t* pixels() { return store.data(); }

  const char* name = nullptr;
  Dirty dirty = {2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
  std::vector<uint8_t> store;
  uint8_t changed = 0;
};

// A texture the device draws into; its contents live on the device only.
class RenderTarget : public Texture {
 public:
  RenderTarget(int32_t width, int32_t height, PixelFormat format);

  const char* getName() const override;
  void fill(MipSurfaces&) override {}

  const char* name = nullptr;
};

}  // namespace kavrion::video
