// File textures: the image's description from its reader, the driver's format
// substitution, and decoding on every fill.
#include "kavrion/video/FileBasedTexture.h"

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaderSupport.h"
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

namespace {

constexpr const char* kLoadImageInfo = "kavrion::video::FileBasedTexture::loadImageInfo";

IImageReader* pickReader(filesystem::File* file, ImageInfo& info) {
  for (uint32_t i = 0; i < getImageReaderCount(); ++i) {
    IImageReader* reader = getImageReader(i);
    ImageInfo scratch = {0, 0, 0, kFormatNone};
    if (!file->seek(0)) return nullptr;
    if (reader->readInfo(file, scratch)) {
      info = scratch;
      return reader;
    }
  }
  return nullptr;
}

}  // namespace

FileBasedTexture::FileBasedTexture(filesystem::File* file) : fileName(file->getName()) {
  loadImageInfo(file);
}

bool FileBasedTexture::loadImageInfo(filesystem::File* file) {
  reader = nullptr;
  ImageInfo info = {0, 0, 0, kFormatNone};
  IImageReader* chosen = pickReader(file, info);
  if (!chosen) return false;
  width = info.width;
  height = info.height;
  mipLevels = info.mipLevels;
  format = info.format;
  const char* name = file->getName().c_str();
  if (!acceptInfo(name) || !applySubstitution(name)) return false;
  updateTexelSize();
  reader = chosen;
  return true;
}

// The readers refuse these already; the texture checks again because its format
// indexes the engine's and the drivers' tables and its size goes to the device.
bool FileBasedTexture::acceptInfo(const char* name) {
  if (!isKnownFormat(format)) {
    imagereader::refuseFormatNone(kLoadImageInfo, name);
    return false;
  }
  if (mipLevels < 1) mipLevels = 1;
  return imagereader::checkSize(kLoadImageInfo, name, static_cast<uint64_t>(width < 0 ? 0 : width),
                                static_cast<uint64_t>(height < 0 ? 0 : height));
}

bool FileBasedTexture::applySubstitution(const char* name) {
  uint32_t entry = getFormatSubstitute(format);
  if (entry == static_cast<uint32_t>(format)) return true;
  PixelFormat file = format;
  log("video::FileBasedTexture::loadImageInfo() : texture format %s not supported",
      pixelFormatName(file));
  format = entry < kPixelFormatCount ? static_cast<PixelFormat>(entry) : kFormatNone;
  log("video::FileBasedTexture::loadImageInfo() : now used format %s", pixelFormatName(format));
  // The reader converts into the substitute; a pair it cannot make is refused now
  // rather than at every upload.
  if (canConvertPixels(file, format)) return true;
  log("%s: can't make %s pixels of '%s' from %s", kLoadImageInfo, pixelFormatName(format), name,
      pixelFormatName(file));
  return false;
}

const char* FileBasedTexture::getName() const { return fileName.c_str(); }

void FileBasedTexture::fill(MipSurfaces& surfaces) {
  if (!reader) return;
  filesystem::File* file = filesystem::open(fileName);
  if (!file) return;
  ImageInfo info = {width, height, mipLevels, format};
  // A file that fails to decode leaves the surfaces as the driver prepared them
  // (the reader says why); nothing more reaches the texture.
  reader->readPixels(file, info, surfaces.count ? &surfaces : nullptr, surfaces.count);
  filesystem::close(file);
}

}  // namespace kavrion::video
