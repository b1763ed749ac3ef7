// kavrion::video::DDSImageReader: the 128-byte header (magic, header, pixel format)
// and the levels that follow it, level 0 first, each in rows of pixels or of 4 x 4
// blocks.
#include "kavrion/video/image/DDSImageReader.h"

#include <algorithm>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

using imagereader::le32;

constexpr const char* kReadInfo = "kavrion::video::DDSImageReader::readInfo";
constexpr const char* kReadPixels = "kavrion::video::DDSImageReader::readPixels";

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kDataOffset = 128;
constexpr uint32_t kRequiredFlags = 0x1007;  // caps, height, width, pixel format
constexpr uint32_t kPitchFlag = 0x8;
constexpr uint32_t kLinearSizeFlag = 0x80000;
constexpr uint32_t kMipCountFlag = 0x20000;
constexpr uint32_t kFourCCFlag = 0x4;
constexpr uint32_t kAlphaOnlyFlag = 0x2;
constexpr uint32_t kRGBFlag = 0x40;
constexpr uint32_t kRGBAlphaFlags = 0x41;

// The header fields that the reader uses, in the order they have in the file, height before width.
struct Header {
  uint32_t flags, height, width, mipCount;
  uint32_t pixelFlags, fourCC, bits, red, green, blue, alpha;
};

enum class HeaderResult { kOk, kNotDDS, kCorrupt };

// Starts from byte 0 whatever the file's position, so readInfo and readPixels can both call it. On
// kOk the file stands at byte 128, the start of level 0, and readPixels relies on that.
HeaderResult readHeader(filesystem::File* file, Header& h) {
  uint8_t raw[kDataOffset];
  if (!file->seek(0) || !file->read(raw, 4) || le32(raw) != kMagic) return HeaderResult::kNotDDS;
  if (!file->read(raw + 4, kHeaderSize) || le32(raw + 4) != kHeaderSize) {
    return HeaderResult::kCorrupt;
  }
  // The offsets count from the start of the file, so they include the 4 magic bytes.
  h = {le32(raw + 8),  le32(raw + 12), le32(raw + 16), le32(raw + 28),
       le32(raw + 80), le32(raw + 84), le32(raw + 88), le32(raw + 92),
       le32(raw + 96), le32(raw + 100), le32(raw + 104)};
  // The pitch and linear size flags exclude each other, but both may be absent: 0x1007 and 0x81007
  // pass, 0x8100F doesn't.
  bool flagsOk = (h.flags & kRequiredFlags) == kRequiredFlags &&
                 (h.flags & (kPitchFlag | kLinearSizeFlag)) != (kPitchFlag | kLinearSizeFlag);
  return flagsOk && le32(raw + 76) == 32 ? HeaderResult::kOk : HeaderResult::kCorrupt;
}

bool hasMasks(const Header& h, uint32_t bits, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return h.bits == bits && h.alpha == a && h.red == r && h.green == g && h.blue == b;
}

// The pixel flags must match exactly, so a header with one extra flag bit gives kFormatNone even
// if its masks fit.
PixelFormat formatOf(const Header& h) {
  if (h.pixelFlags == kFourCCFlag) {
    if (std::memcmp(&h.fourCC, "DXT1", 4) == 0) return kFormatS3TC1;
    if (std::memcmp(&h.fourCC, "DXT5", 4) == 0) return kFormatS3TC5;
  }
  if (h.pixelFlags == kRGBAlphaFlags &&
      hasMasks(h, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF)) {
    return kFormatA8R8G8B8;
  }
  // The alpha mask isn't compared here: without the alpha flag its value has no meaning.
  if (h.pixelFlags == kRGBFlag && h.bits == 32 && h.red == 0x00FF0000 && h.green == 0x0000FF00 &&
      h.blue == 0x000000FF) {
    return kFormatX8R8G8B8;
  }
  if (h.pixelFlags == kRGBAlphaFlags && hasMasks(h, 16, 0xF000, 0x0F00, 0x00F0, 0x000F)) {
    return kFormatA4R4G4B4;
  }
  if (h.pixelFlags == kRGBFlag && h.bits == 16 && h.red == 0xF800 && h.green == 0x07E0 &&
      h.blue == 0x001F) {
    return kFormatR5G6B5;
  }
  if (h.pixelFlags == kAlphaOnlyFlag && h.bits == 8 && h.alpha == 0xFF) return kFormatA8;
  return kFormatNone;
}

// The longer side reaches 1 last, so the shorter one is held at 1: 256 x 64 at level 7 is 2 x 1.
// The level must stay below 32, since a larger shift is undefined; mipLevelsOf sees to that.
uint32_t levelSide(uint32_t size, uint32_t level) { return std::max(1u, size >> level); }

// The header's count, at least 1 and no more than the size halves down to 1 x 1.
uint32_t mipLevelsOf(const Header& h) {
  uint32_t allowed = 1;
  while (allowed < 32 && ((h.width | h.height) >> allowed) != 0) ++allowed;
  // For 256 x 64 the sides combine to 320, which is 1 after 8 shifts and 0 after 9, so 9 levels
  // are allowed. A header that claims 12 gets 9, and one that claims 0 gets 1.
  uint32_t wanted = (h.flags & kMipCountFlag) ? h.mipCount : 1;
  return std::min(std::max(wanted, 1u), allowed);
}

uint64_t dataBytes(const Header& h, PixelFormat format, uint32_t levels) {
  uint64_t total = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    total += levelBytes(format, levelSide(h.width, level), levelSide(h.height, level));
  }
  return total;
}

bool skip(filesystem::File* file, uint64_t bytes) {
  // Added in 64 bits, so a large level can't wrap round to a small position. Ending exactly at the
  // end of the file is allowed, as after the last level.
  uint64_t target = file->getPosition() + bytes;
  return target <= file->getSize() && file->seek(static_cast<uint32_t>(target));
}

// For block formats rows counts rows of blocks, while width and height stay in pixels. An 8 x 8
// DXT1 level has 2 rows of 16 bytes.
struct Level {
  uint32_t width, height, rows;
  uint64_t rowBytes;
};

// The stored bytes go into the surface as they are.
bool copyLevel(filesystem::File* file, const Level& level, const LockedLevel& out) {
  auto* bits = static_cast<uint8_t*>(out.bits);
  uint64_t pitch = static_cast<uint64_t>(out.pitch);
  // Equal pitches allow a single read for the whole level. A wider surface is filled row by row,
  // because the file has no padding between rows, and the surface's padding bytes stay untouched.
  if (pitch == level.rowBytes) {
    return file->read(bits, static_cast<uint32_t>(level.rowBytes * level.rows));
  }
  for (uint32_t row = 0; row < level.rows; ++row) {
    if (!file->read(bits + pitch * row, static_cast<uint32_t>(level.rowBytes))) return false;
  }
  return true;
}

bool convertLevel(filesystem::File* file, PixelFormat from, const Level& level,
                  PixelFormat to, const LockedLevel& out) {
  // The level is read whole into scratch memory, since a source row can be longer than a row of
  // the surface. The memory is freed on each way out.
  uint64_t bytes = level.rowBytes * level.rows;
  std::unique_ptr<uint8_t[]> scratch = imagereader::allocate(bytes);
  if (!scratch || !file->read(scratch.get(), static_cast<uint32_t>(bytes))) return false;
  return convertPixels(from, scratch.get(), level.rowBytes, to, static_cast<uint8_t*>(out.bits),
                       static_cast<uint64_t>(out.pitch), level.width, level.height);
}

bool readLevel(filesystem::File* file, PixelFormat from, const Level& level, PixelFormat to,
               const LockedLevel& out, const char* name) {
  // Measured in the target format, because that is what gets written. The sign is tested before
  // the cast, which would turn a negative pitch into a huge one.
  uint64_t needed = levelRowBytes(to, level.width);
  if (!out.bits || out.pitch < 0 || static_cast<uint64_t>(out.pitch) < needed) {
    // Later levels stay where they are in the file.
    log("%s: no room for level %u of '%s' in its surface", kReadPixels, out.level, name);
    skip(file, level.rowBytes * level.rows);
    return false;
  }
  bool ok = from == to ? copyLevel(file, level, out) : convertLevel(file, from, level, to, out);
  if (!ok) log("%s: level %u of '%s' cannot be read", kReadPixels, out.level, name);
  return ok;
}

}  // namespace

DDSImageReader::DDSImageReader() : IImageReader("dds\0") {}

// Checks from cheap to specific and writes info only at the end, so a refused file leaves the
// caller's info unchanged.
bool DDSImageReader::readInfo(filesystem::File* file, ImageInfo& info) {
  if (!acceptsName(file)) return false;
  const char* name = file->getName().c_str();
  Header h;
  HeaderResult result = readHeader(file, h);
  if (result != HeaderResult::kOk) {
    log(result == HeaderResult::kNotDDS ? "%s: '%s' does not start with \"DDS \""
                                        : "%s: '%s' has no valid header",
        kReadInfo, name);
    return false;
  }
  PixelFormat format = formatOf(h);
  if (format == kFormatNone) {
    imagereader::refuseFormatNone(kReadInfo, name);
    return false;
  }
  if (!imagereader::checkSize(kReadInfo, name, h.width, h.height)) return false;
  uint32_t levels = mipLevelsOf(h);
  // The subtraction can't wrap, because readHeader has already read 128 bytes from the file. Extra
  // bytes after the last level are accepted.
  if (dataBytes(h, format, levels) > file->getSize() - kDataOffset) {
    log("%s: '%s' is shorter than its %u levels", kReadInfo, name, levels);
    return false;
  }
  info = {static_cast<int32_t>(h.width), static_cast<int32_t>(h.height),
          static_cast<int32_t>(levels), format};
  return true;
}

bool DDSImageReader::readPixels(filesystem::File* file, const ImageInfo& info,
                                MipSurfaces* surfaces, uint32_t count) {
  if (!file || !surfaces) return false;
  const char* name = file->getName().c_str();
  Header h;
  if (readHeader(file, h) != HeaderResult::kOk) {
    log("%s: '%s' has no valid header", kReadPixels, name);
    return false;
  }
  PixelFormat from = formatOf(h);
  // The header is parsed afresh, so the caller's info is checked against this file before its
  // sizes are relied on.
  if (!imagereader::sameImage(kReadPixels, name, info, h.width, h.height, from)) return false;
  if (!canConvertPixels(from, info.format)) {
    log("%s: can't make %s pixels of '%s' from %s", kReadPixels, pixelFormatName(info.format),
        name, pixelFormatName(from));
    return false;
  }
  count = std::min(count, surfaces->count);
  if (count == 0) return false;
  // A negative level count becomes 0 before the cast and then reads nothing.
  uint32_t levels = std::min(mipLevelsOf(h), static_cast<uint32_t>(std::max(info.mipLevels, 0)));
  uint32_t next = 0;
  bool ok = true;
  // Walks the levels in file order and compares each with the next wanted entry only, so the
  // entries must be in rising level order. With entries for levels 0 and 2, level 1 is skipped and
  // level 2 is read from the right place.
  for (uint32_t l = 0; l < levels && next < count; ++l) {
    Level level = {levelSide(h.width, l), levelSide(h.height, l), 0, 0};
    level.rowBytes = levelRowBytes(from, level.width);
    level.rows = levelRows(from, level.height);
    if (surfaces->entries[next].level == l) {
      // readLevel stands before ok, so it still runs after an earlier failure. The other way
      // round, later levels would no longer be read once one had failed.
      ok = readLevel(file, from, level, info.format, surfaces->entries[next++], name) && ok;
    } else if (!skip(file, level.rowBytes * level.rows)) {
      // Stops at once, unlike a failed level: the file is too short for this level, so no later
      // one can follow.
      log("%s: '%s' ends inside level %u", kReadPixels, name, l);
      return false;
    }
  }
  return ok;
}

}  // namespace kavrion::video
