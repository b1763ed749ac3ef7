// kavrion::video::WEBPImageReader: the features from the first 30 bytes, the
// pixels decoded as BGRA straight into the surface with its pitch.
#include "kavrion/video/image/WEBPImageReader.h"

#include <webp/decode.h>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

// Takes a WebP image's size and alpha flag from a short prefix in readInfo; readPixels then loads
// the whole file, reads the features afresh and has libwebp write BGRA rows into entry 0. The
// reader keeps nothing between the calls, so the info passed in is the only link between them.
constexpr const char* kReadInfo = "kavrion::video::WEBPImageReader::readInfo";
constexpr const char* kReadPixels = "kavrion::video::WEBPImageReader::readPixels";
constexpr uint32_t kHeaderBytes = 30;

// Every status but OK is a failure, including the one libwebp gives when the bytes end too early.
bool readFeatures(const imagereader::FileBytes& bytes, WebPBitstreamFeatures& features) {
  return WebPGetFeatures(bytes.bytes.get(), bytes.size, &features) == VP8_STATUS_OK;
}

}  // namespace

WEBPImageReader::WEBPImageReader() : IImageReader("webp\0") {}

bool WEBPImageReader::readInfo(filesystem::File* file, ImageInfo& info) {
  if (!acceptsName(file)) return false;
  const char* name = file->getName().c_str();
  imagereader::FileBytes head;
  WebPBitstreamFeatures features;
  // The size is tested first, so readFirst is not asked for more bytes than the file has.
  if (file->getSize() < kHeaderBytes || !imagereader::readFirst(file, kHeaderBytes, head) ||
      !readFeatures(head, features)) {
    log("%s: '%s' has no WebP header", kReadInfo, name);
    return false;
  }
  if (!imagereader::checkSize(kReadInfo, name, features.width, features.height)) return false;
  info = {features.width, features.height, 1,
          features.has_alpha ? kFormatA8R8G8B8 : kFormatX8R8G8B8};
  return true;
}

bool WEBPImageReader::readPixels(filesystem::File* file, const ImageInfo& info,
                                 MipSurfaces* surfaces, uint32_t count) {
  if (!file || !surfaces) return false;
  const char* name = file->getName().c_str();
  imagereader::FileBytes bytes;
  WebPBitstreamFeatures features;
  if (!imagereader::readAll(file, bytes) || !readFeatures(bytes, features)) {
    log("%s: '%s' has no WebP header", kReadPixels, name);
    return false;
  }
  // Never kFormatNone, so sameImage below compares only the size; a changed alpha flag alone does
  // not fail the read.
  PixelFormat from = features.has_alpha ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
  if (!imagereader::sameImage(kReadPixels, name, info, features.width, features.height, from)) {
    return false;
  }
  // Both formats take the same four BGRA bytes per pixel, X8R8G8B8 ignoring the last. A8 has no
  // room for them.
  if (info.format != kFormatA8R8G8B8 && info.format != kFormatX8R8G8B8) {
    log("%s: can't make %s pixels of '%s'", kReadPixels, pixelFormatName(info.format), name);
    return false;
  }
  const LockedLevel* out =
      imagereader::firstSurface(kReadPixels, name, surfaces, count, uint64_t(features.width) * 4);
  if (!out) return false;
  // firstSurface has ruled out a negative pitch, so the cast keeps its value. A pitch of 1024 and
  // 256 rows give 262144 bytes, the bound libwebp must stay within.
  uint64_t size = static_cast<uint64_t>(out->pitch) * static_cast<uint64_t>(features.height);
  // Where size_t has 32 bits, a larger product would be cut short by the cast and state the wrong
  // bound. A null result from libwebp means the decode failed.
  if (size > SIZE_MAX ||
      !WebPDecodeBGRAInto(bytes.bytes.get(), bytes.size, static_cast<uint8_t*>(out->bits),
                          static_cast<size_t>(size), out->pitch)) {
    log("%s: '%s' cannot be decoded", kReadPixels, name);
    return false;
  }
  return true;
}

}  // namespace kavrion::video
