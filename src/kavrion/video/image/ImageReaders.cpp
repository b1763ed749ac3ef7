// kavrion::video::IImageReader, the reader registry and the helpers the readers
// share.
#include "kavrion/video/image/ImageReaders.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

// Keeps an ordered list of reader pointers and answers lookups by index or extension with linear
// scans, so the earliest registered match wins. The base class answers extension queries by
// walking one packed string of names. The helpers at the end support the readers' two steps:
// checkSize bounds the size a header states, readFirst and readAll load bytes, and sameImage and
// firstSurface guard the output before pixels are written. The list is shared state without a
// lock.
FixedArray<IImageReader*, limits::kMaxReaders> g_readers;

// Each step jumps over a name and its terminator until it meets an empty name. "jpg\0jpeg\0" gives
// 2: the literal's implicit terminator supplies the empty name, so a list must end in an explicit
// \0 or the walk leaves the literal.
uint32_t countExtensions(const char* list) {
  uint32_t count = 0;
  for (const char* name = list; name && *name; name += std::strlen(name) + 1) ++count;
  return count;
}

}  // namespace

// Keeps the pointer, not a copy, so the list must outlive the reader, as a string literal does.
IImageReader::IImageReader(const char* extensionList)
    : extensions(extensionList), extensionCount(countExtensions(extensionList)) {}

IImageReader::~IImageReader() = default;

const char* IImageReader::getExtension(uint32_t index) const {
  // Without this test the walk would step beyond the closing empty name. In "jpg\0jpeg\0", index 1
  // skips 3 + 1 bytes and lands on "jpeg".
  if (index >= extensionCount) return nullptr;
  const char* name = extensions;
  for (uint32_t i = 0; i < index; ++i) name += std::strlen(name) + 1;
  return name;
}

bool IImageReader::supportsExtension(const char* extension) const {
  if (!extension) return false;
  for (uint32_t i = 0; i < extensionCount; ++i) {
    if (std::strcmp(getExtension(i), extension) == 0) return true;
  }
  return false;
}

bool IImageReader::acceptsName(filesystem::File* file) const {
  return file && supportsExtension(filesystem::getExtension(file->getName().c_str()));
}

bool addImageReader(IImageReader* reader) {
  if (!reader) return false;
  // Refusing duplicates lets removeImageReader stop at its first match without leaving a second
  // pointer to the same reader behind.
  for (IImageReader* registered : g_readers) {
    if (registered == reader) return false;
  }
  const char* first = reader->getExtension(0);
  log("Add new texture reader for: %s", first ? first : "(null)");
  return g_readers.add(reader);
}

void removeImageReader(IImageReader* reader) {
  for (uint32_t i = 0; i < g_readers.count(); ++i) {
    if (g_readers[i] == reader) {
      g_readers.removeAt(i);
      return;
    }
  }
}

uint32_t getImageReaderCount() { return g_readers.count(); }

IImageReader* getImageReader(uint32_t index) {
  return index < g_readers.count() ? g_readers[index] : nullptr;
}

IImageReader* findImageReader(const char* extension) {
  for (IImageReader* reader : g_readers) {
    if (reader->supportsExtension(extension)) return reader;
  }
  return nullptr;
}

namespace imagereader {

namespace {
// A device value of 0 means no limit was reported; taken literally it would refuse every image.
uint32_t deviceLimit(uint32_t device) {
  return device ? std::min(device, limits::kMaxImageSide) : limits::kMaxImageSide;
}
}  // namespace

uint32_t maxWidth() { return deviceLimit(getCaps().maxTextureWidth); }
uint32_t maxHeight() { return deviceLimit(getCaps().maxTextureHeight); }

bool checkSize(const char* where, const char* name, uint64_t width, uint64_t height) {
  // Decoders pass signed sizes: a width of -1 arrives as 2^64 - 1 and fails the upper bound.
  if (width >= 1 && height >= 1 && width <= maxWidth() && height <= maxHeight()) return true;
  log("%s: '%s' is %llu x %llu; images must be 1 x 1 to %u x %u", where, name,
      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
      maxWidth(), maxHeight());
  return false;
}

void refuseFormatNone(const char* where, const char* name) {
  log("%s: '%s' has no pixel format the engine can store", where, name);
}

std::unique_ptr<uint8_t[]> allocate(uint64_t size) {
  // A zero size fails here, so an empty file is a read failure. The SIZE_MAX test keeps the cast
  // below from cutting the size short where size_t has 32 bits.
  if (size == 0 || size > SIZE_MAX) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
}

bool readFirst(filesystem::File* file, uint32_t count, FileBytes& out) {
  // Cleared first and filled only after a full read, so a failure never leaves old or partial
  // bytes in out.
  out.bytes.reset();
  out.size = 0;
  if (!file->seek(0)) return false;
  std::unique_ptr<uint8_t[]> bytes = allocate(count);
  if (!bytes || !file->read(bytes.get(), count)) return false;
  out.bytes = std::move(bytes);
  out.size = count;
  return true;
}

bool readAll(filesystem::File* file, FileBytes& out) {
  return readFirst(file, file->getSize(), out);
}

const LockedLevel* firstSurface(const char* where, const char* name, MipSurfaces* surfaces,
                                uint32_t count, uint64_t rowBytes) {
  if (count == 0 || surfaces->count == 0) return nullptr;
  const LockedLevel& level = surfaces->entries[0];
  // The sign is tested before the cast, since a pitch of -4 would become a huge unsigned value and
  // pass as enough room.
  if (!level.bits || level.level != 0 || level.pitch < 0 ||
      static_cast<uint64_t>(level.pitch) < rowBytes) {
    log("%s: no room for a row of %llu bytes of '%s' in the surface", where,
        static_cast<unsigned long long>(rowBytes), name);
    return nullptr;
  }
  return &level;
}

bool sameImage(const char* where, const char* name, const ImageInfo& info, uint64_t width,
               uint64_t height, PixelFormat fileFormat) {
  // The file's format only has to be storable, not equal to info.format; whether one converts to
  // the other is for each reader to decide.
  if (info.width >= 0 && info.height >= 0 && static_cast<uint64_t>(info.width) == width &&
      static_cast<uint64_t>(info.height) == height && fileFormat != kFormatNone) {
    return true;
  }
  log("%s: '%s' no longer holds the %d x %d image it was opened with", where, name, info.width,
      info.height);
  return false;
}

}  // namespace imagereader

}  // namespace kavrion::video
