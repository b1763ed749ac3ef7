// kavrion::video::TGAImageReader: the 18-byte header, the image ID, then the pixels
// as stored or as run-length packets, decoded into one image in the file's depth
// and written into the surface row by row.
#include "kavrion/video/image/TGAImageReader.h"

#include <algorithm>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

using imagereader::le16;

constexpr const char* kReadInfo = "kavrion::video::TGAImageReader::readInfo";
constexpr const char* kReadPixels = "kavrion::video::TGAImageReader::readPixels";

constexpr uint32_t kHeaderSize = 18;
constexpr uint8_t kColourMapped = 1;
constexpr uint8_t kRunLength = 0x8;
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopDown = 0x20;
// A run-length packet is a header byte and at least one pixel, and gives at most
// this many pixels.
constexpr uint64_t kMaxPacketPixels = 128;

struct Header {
  uint8_t idLength, mapType, imageType, depth, descriptor;
  uint32_t width, height;

  uint32_t pixelBytes() const { return depth / 8u; }
  uint64_t imageBytes() const { return uint64_t(width) * height * pixelBytes(); }
  uint32_t dataOffset() const { return kHeaderSize + idLength; }
  bool runLength() const { return (imageType & kRunLength) != 0; }
};

bool readHeader(filesystem::File* file, Header& h) {
  uint8_t raw[kHeaderSize];
  if (!file->seek(0) || !file->read(raw, kHeaderSize)) return false;
  h = {raw[0], raw[1], raw[2], raw[16], raw[17], le16(raw + 12), le16(raw + 14)};
  return true;
}

PixelFormat formatOf(const Header& h) {
  switch (h.depth) {
    case 8: return kFormatA8;
    case 24: return kFormatX8R8G8B8;
    case 32: return kFormatA8R8G8B8;
    default: return kFormatNone;
  }
}

// The refusals the engine words itself, then the ones a valid image cannot have.
bool acceptHeader(const Header& h, const char* name, uint32_t fileSize) {
  if (h.mapType != 0 || (h.imageType & ~kRunLength) == kColourMapped) {
    log("File '%s' has palette. Don't load palleted TGA!", name);
    return false;
  }
  if (h.descriptor & kRightToLeft) {
    log("File '%s' write Right to Left pixel data. Don't load!", name);
    return false;
  }
  if (h.depth != 8 && h.depth != 16 && h.depth != 24 && h.depth != 32) {
    log("File '%s' must be with 8, 16, 24 or 32 bit color depth. Don't load!", name);
    return false;
  }
  uint8_t kind = h.imageType & ~kRunLength;
  if (kind != 2 && kind != 3) {
    log("%s: '%s' has image type %u, which holds no pixels the engine reads", kReadInfo, name,
        h.imageType);
    return false;
  }
  if (formatOf(h) == kFormatNone) {
    imagereader::refuseFormatNone(kReadInfo, name);
    return false;
  }
  if (!imagereader::checkSize(kReadInfo, name, h.width, h.height)) return false;
  // Stored pixels must all be there; packed ones must fit the packets the file can
  // hold, so that a short file cannot ask for a large image buffer.
  uint64_t stored = h.dataOffset() > fileSize ? 0 : fileSize - h.dataOffset();
  uint64_t pixels = uint64_t(h.width) * h.height;
  if (h.dataOffset() > fileSize || (!h.runLength() && h.imageBytes() > stored) ||
      (h.runLength() && pixels > stored / (1u + h.pixelBytes()) * kMaxPacketPixels)) {
    log("%s: '%s' is shorter than its pixels", kReadInfo, name);
    return false;
  }
  return true;
}

// Fills out from the packets in; false when the input ends first. A packet never
// writes past the end of out.
bool decodeRunLength(const uint8_t* in, uint64_t inSize, uint8_t* out, uint64_t outSize,
                     uint32_t pixelBytes) {
  uint64_t i = 0;
  uint64_t o = 0;
  while (o < outSize) {
    if (i >= inSize) return false;
    uint8_t packet = in[i++];
    uint64_t bytes = std::min<uint64_t>(((packet & 0x7Fu) + 1u) * pixelBytes, outSize - o);
    if (packet & 0x80) {
      if (inSize - i < pixelBytes) return false;
      for (uint64_t k = 0; k < bytes; k += pixelBytes) std::memcpy(out + o + k, in + i, pixelBytes);
      i += pixelBytes;
    } else {
      if (inSize - i < bytes) return false;
      std::memcpy(out + o, in + i, static_cast<size_t>(bytes));
      i += bytes;
    }
    o += bytes;
  }
  return true;
}

bool decodeImage(filesystem::File* file, const Header& h, uint8_t* image) {
  if (!file->seek(h.dataOffset())) return false;
  if (!h.runLength()) return file->read(image, static_cast<uint32_t>(h.imageBytes()));
  uint32_t packed = file->getSize() - h.dataOffset();
  std::unique_ptr<uint8_t[]> in = imagereader::allocate(packed);
  if (!in || !file->read(in.get(), packed)) return false;
  return decodeRunLength(in.get(), packed, image, h.imageBytes(), h.pixelBytes());
}

// One stored row (B, G, R[, A] or grey) into a row of the target format.
void writeRow(const uint8_t* in, uint32_t depth, uint32_t width, PixelFormat to, uint8_t* out) {
  if (to == kFormatA8) {
    std::memcpy(out, in, width);
    return;
  }
  for (uint32_t x = 0; x < width; ++x, out += 4) {
    if (depth == 8) {
      out[0] = out[1] = out[2] = in[x];
    } else {
      std::memcpy(out, in + x * (depth / 8), 3);
    }
    out[3] = depth == 32 && to == kFormatA8R8G8B8 ? in[x * 4 + 3] : 255;
  }
}

bool canWrite(PixelFormat from, PixelFormat to) {
  return to == from || to == kFormatA8R8G8B8 || to == kFormatX8R8G8B8;
}

}  // namespace

TGAImageReader::TGAImageReader() : IImageReader("tga\0") {}

bool TGAImageReader::readInfo(filesystem::File* file, ImageInfo& info) {
  if (!acceptsName(file)) return false;
  const char* name = file->getName().c_str();
  Header h;
  if (!readHeader(file, h)) {
    log("%s: '%s' is shorter than a header", kReadInfo, name);
    return false;
  }
  if (!acceptHeader(h, name, file->getSize())) return false;
  info = {static_cast<int32_t>(h.width), static_cast<int32_t>(h.height), 1, formatOf(h)};
  return true;
}

bool TGAImageReader::readPixels(filesystem::File* file, const ImageInfo& info,
                                MipSurfaces* surfaces, uint32_t count) {
  if (!file || !surfaces) return false;
  const char* name = file->getName().c_str();
  Header h;
  if (!readHeader(file, h) || !acceptHeader(h, name, file->getSize())) return false;
  PixelFormat from = formatOf(h);
  if (!imagereader::sameImage(kReadPixels, name, info, h.width, h.height, from)) return false;
  if (!canWrite(from, info.format)) {
    log("%s: can't make %s pixels of '%s' from %s", kReadPixels, pixelFormatName(info.format),
        name, pixelFormatName(from));
    return false;
  }
  uint64_t rowBytes = uint64_t(h.width) * pixelFormatBytes(info.format);
  const LockedLevel* out = imagereader::firstSurface(kReadPixels, name, surfaces, count, rowBytes);
  std::unique_ptr<uint8_t[]> image = imagereader::allocate(h.imageBytes());
  if (!out || !image) return false;
  if (!decodeImage(file, h, image.get())) {
    log("%s: '%s' ends before its pixels do", kReadPixels, name);
    return false;
  }
  uint64_t storedRow = uint64_t(h.width) * h.pixelBytes();
  for (uint32_t y = 0; y < h.height; ++y) {
    uint32_t stored = (h.descriptor & kTopDown) ? y : h.height - 1 - y;
    writeRow(image.get() + storedRow * stored, h.depth, h.width, info.format,
             static_cast<uint8_t*>(out->bits) + static_cast<uint64_t>(out->pitch) * y);
  }
  return true;
}

}  // namespace kavrion::video
