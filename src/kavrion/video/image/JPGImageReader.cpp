// kavrion::video::JPGImageReader: the header from the first 20480 bytes, the
// pixels from the whole file decompressed straight into the surface.
#include "kavrion/video/image/JPGImageReader.h"

#include <algorithm>

#include <turbojpeg.h>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

// Reads JPEG files in two steps that share one TurboJPEG handle, which lives as long as the
// reader. readInfo parses the header from a bounded prefix and reports a single level. readPixels
// loads the whole file, parses the header again, compares it with the caller's info and
// decompresses into entry 0. Both steps use the handle's internal state, so calls on one reader
// must not overlap.
constexpr const char* kReadInfo = "kavrion::video::JPGImageReader::readInfo";
constexpr const char* kReadPixels = "kavrion::video::JPGImageReader::readPixels";
constexpr uint32_t kHeaderBytes = 20480;

// Starts at zero, so a size the parse never fills in fails the lower bound in readInfo.
struct Header {
  int width = 0, height = 0, subsampling = 0, colourSpace = 0;
};

bool readHeader(tjhandle handle, const imagereader::FileBytes& bytes, Header& h) {
  return tjDecompressHeader3(handle, bytes.bytes.get(), bytes.size, &h.width, &h.height,
                             &h.subsampling, &h.colourSpace) == 0;
}

// Never gives kFormatNone: whatever is not grey counts as colour, which is why readInfo has to
// refuse CMYK and YCCK itself.
PixelFormat formatOf(const Header& h) {
  return h.colourSpace == TJCS_GRAY ? kFormatA8 : kFormatX8R8G8B8;
}

}  // namespace

JPGImageReader::JPGImageReader() : IImageReader("jpg\0jpeg\0"), decompressor_(tjInitDecompress()) {
  if (!decompressor_) {
    // With no handle to ask, the null argument fetches TurboJPEG's global error text.
    log("%s: %s", "kavrion::video::JPGImageReader::JPGImageReader", tjGetErrorStr2(nullptr));
  }
}

JPGImageReader::~JPGImageReader() {
  if (decompressor_) tjDestroy(decompressor_);
}

bool JPGImageReader::readInfo(filesystem::File* file, ImageInfo& info) {
  if (!acceptsName(file) || !decompressor_) return false;
  const char* name = file->getName().c_str();
  imagereader::FileBytes head;
  Header h;
  // A 3000-byte file is read whole, a larger one only up to kHeaderBytes. An empty file gives 0,
  // which readFirst refuses.
  const uint32_t headBytes = std::min(file->getSize(), kHeaderBytes);
  if (!imagereader::readFirst(file, headBytes, head) || !readHeader(decompressor_, head, h)) {
    log("%s: '%s' has no JPEG header in its first %u bytes: %s", kReadInfo, name, headBytes,
        tjGetErrorStr2(decompressor_));
    return false;
  }
  // TurboJPEG reports a size of 0 x 0 when the bytes end before the frame header,
  // as they do behind large metadata blocks.
  if (h.width < 1 || h.height < 1) {
    log("%s: '%s' has no JPEG header in its first %u bytes", kReadInfo, name, headBytes);
    return false;
  }
  // libjpeg turns neither into BGRA.
  if (h.colourSpace == TJCS_CMYK || h.colourSpace == TJCS_YCCK) {
    log("%s: '%s' is CMYK, which the engine does not read", kReadInfo, name);
    return false;
  }
  if (!imagereader::checkSize(kReadInfo, name, h.width, h.height)) return false;
  info = {h.width, h.height, 1, formatOf(h)};
  return true;
}

bool JPGImageReader::readPixels(filesystem::File* file, const ImageInfo& info,
                                MipSurfaces* surfaces, uint32_t count) {
  if (!file || !surfaces || !decompressor_) return false;
  const char* name = file->getName().c_str();
  imagereader::FileBytes bytes;
  Header h;
  if (!imagereader::readAll(file, bytes) || !readHeader(decompressor_, bytes, h)) {
    log("%s: '%s' has no JPEG header", kReadPixels, name);
    return false;
  }
  // Since formatOf always names a real format, this amounts to comparing width and height.
  if (!imagereader::sameImage(kReadPixels, name, info, h.width, h.height, formatOf(h))) {
    return false;
  }
  // Grey and colour files can each fill these targets: TurboJPEG reduces colour to luminance for
  // A8 and spreads grey over B, G and R.
  if (info.format != kFormatA8 && info.format != kFormatA8R8G8B8 &&
      info.format != kFormatX8R8G8B8) {
    log("%s: can't make %s pixels of '%s'", kReadPixels, pixelFormatName(info.format), name);
    return false;
  }
  // Widened before multiplying. A row of 1000 pixels needs 1000 bytes as A8 and 4000 in the 32-bit
  // formats.
  uint64_t rowBytes = uint64_t(h.width) * pixelFormatBytes(info.format);
  const LockedLevel* out = imagereader::firstSurface(kReadPixels, name, surfaces, count, rowBytes);
  if (!out) return false;
  // TJPF_BGRA sets alpha to 255, so an A8R8G8B8 target comes out opaque; TJPF_BGRX would leave
  // that byte undefined.
  int pixelFormat = info.format == kFormatA8 ? TJPF_GRAY : TJPF_BGRA;
  // A warning (a truncated or damaged stream) also fails: the image is incomplete.
  if (tjDecompress2(decompressor_, bytes.bytes.get(), bytes.size,
                    static_cast<unsigned char*>(out->bits), h.width, out->pitch, h.height,
                    pixelFormat, 0) != 0) {
    log("%s: '%s': %s", kReadPixels, name, tjGetErrorStr2(decompressor_));
    return false;
  }
  return true;
}

}  // namespace kavrion::video
