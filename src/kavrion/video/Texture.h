#pragma once
// Textures: the engine's description of an image a driver can sample. A texture
// keeps no driver resource; a driver registers it and asks it to fill the locked
// levels it prepares whenever it uploads (at registration, when the needs-upload
// flag is set, after a lost device). The kinds: FileBasedTexture (decoded from its
// file on every fill, kavrion/video/FileBasedTexture.h), SoftwareTexture (pixels
// in memory) and RenderTarget (contents on the device only).
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/video/MipSurfaces.h"
#include "kavrion/video/PixelFormat.h"
#include "kavrion/video/VideoObject.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {

class Texture : public VideoObject {
 public:
  virtual const char* getName() const = 0;
  // Writes the pixels into the surfaces the driver prepared.
  virtual void fill(MipSurfaces& surfaces) = 0;

  // 1 / width and 1 / height when both are above 0; the half texel sizes in any case.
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
  int32_t addressU = kAddressClamp;
  int32_t addressV = kAddressClamp;
  uint32_t borderColour = 0;  // 0xAARRGGBB
  int32_t magFilter = kFilterLinear;
  int32_t minFilter = kFilterLinear;
  int32_t mipFilter = kFilterNone;

  uint32_t samplerSetting(uint32_t setting) const;
};

// A texture with its pixels in memory, one level. The store holds width x height x
// bytes per pixel, zero-filled; a size the process cannot hold leaves no store
// (pixels() is null and fill writes nothing).
class SoftwareTexture : public Texture {
 public:
  SoftwareTexture(int32_t width, int32_t height, PixelFormat format);
  ~SoftwareTexture() override;

  // The name, or "SoftwareTexture - name undefined." when it is empty.
  const char* getName() const override;
  // Copies the store into entry 0 with that entry's pitch.
  void fill(MipSurfaces& surfaces) override;

  // Both grow the dirty rectangle, set needs-upload and the changed byte, and
  // return the pixel store.
  uint8_t* markDirty(const Rectangle& rectangle);
  uint8_t* markAllDirty();

  uint64_t rowBytes() const;
  uint64_t storeBytes() const { return storeBytes_; }
  uint8_t* pixels() { return store_; }
  const uint8_t* pixels() const { return store_; }

  String name;
  Rectangle dirty = kEmptyRectangle;
  uint8_t changed = 0;  // the store changed since it was last copied

 private:
  uint8_t* store_ = nullptr;
  uint64_t storeBytes_ = 0;
};

// A texture the device draws into; its contents live on the device only.
class RenderTarget : public Texture {
 public:
  RenderTarget(int32_t width, int32_t height, PixelFormat format);

  // The name, or "RenderTarget - name undefined." when it is empty.
  const char* getName() const override;
  void fill(MipSurfaces&) override {}

  String name;
};

}  // namespace kavrion::video
