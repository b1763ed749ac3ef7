// The package provider: directory reading of ".hpkg" archives and the stored and
// zlib package files. Every size in an archive is hostile: offsets are compared in
// 64 bits against what remains of the archive before anything is read or allocated.
#include "kavrion/filesystem/PackageProvider.h"

#include <cstring>
#include <new>

#include <zlib.h>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/Path.h"

namespace kavrion::filesystem {

namespace {

constexpr uint64_t kArchiveHeaderSize = 12;  // "hpkg", uint64 entry count
constexpr uint64_t kEntryHeaderSize = 21;    // method, content, stored, name length

uint32_t readU32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

uint64_t readU64(const uint8_t* bytes) {
  return uint64_t(readU32(bytes)) | uint64_t(readU32(bytes + 4)) << 32;
}

// Entry sizes are stored in 64 bits of which only the low 32 count.
uint64_t readSize(const uint8_t* bytes) { return readU64(bytes) & 0xFFFFFFFFu; }

// The largest content an entry can hold with the stored bytes this archive really
// has for it; larger sizes are forged and would only drive allocations.
uint64_t contentLimit(uint8_t method, uint64_t storedAvailable) {
  if (method == uint8_t(PackageMethod::Stored)) return storedAvailable;
  if (method == uint8_t(PackageMethod::ZLib)) return limits::kMaxZlibRatio * storedAvailable;
  return UINT32_MAX;  // listed, never opened
}

}  // namespace

PackageProvider::PackageProvider(const String& archivePath)
    : archivePath_(archivePath), archive_(archivePath.c_str()) {
  readDirectory();
}

PackageProvider::~PackageProvider() = default;

void PackageProvider::readDirectory() {
  const char* where = "kavrion::filesystem::PackageProvider::readDirectory";
  if (!archive_.isOpen()) {
    state_ = PackageState::Missing;
    log("%s: cannot open '%s'", where, archivePath_.c_str());
    return;
  }
  uint64_t size = archive_.getSize();
  uint8_t header[kArchiveHeaderSize];
  if (size < kArchiveHeaderSize || !archive_.readAt(header, 0, kArchiveHeaderSize) ||
      std::memcmp(header, "hpkg", 4) != 0) {
    state_ = PackageState::Damaged;
    log("%s: '%s' is not an hpkg archive", where, archivePath_.c_str());
    return;
  }
  uint64_t count = readU64(header + 4);
  uint64_t position = kArchiveHeaderSize;
  uint64_t read = 0;
  // Every entry moves the position forward by at least its header, so the walk
  // ends within the archive's size however large the count is.
  while (read < count && readEntry(position, size)) ++read;
  if (read < count) {
    state_ = PackageState::Damaged;
    log("%s: '%s' ends after %lu of its %llu entries", where, archivePath_.c_str(),
        static_cast<unsigned long>(read), static_cast<unsigned long long>(count));
  } else if (position < size) {
    // The count was changed, or bytes were added: not what tools/hpkg writes.
    state_ = PackageState::Damaged;
    log("%s: '%s' has %llu bytes after its last entry", where, archivePath_.c_str(),
        static_cast<unsigned long long>(size - position));
  }
}

bool PackageProvider::readEntry(uint64_t& position, uint64_t archiveSize) {
  const char* where = "kavrion::filesystem::PackageProvider::readEntry";
  uint8_t header[kEntryHeaderSize];
  if (archiveSize - position < kEntryHeaderSize ||
      !archive_.readAt(header, position, kEntryHeaderSize)) {
    return false;
  }
  uint64_t nameOffset = position + kEntryHeaderSize;
  uint32_t nameLength = readU32(header + 17);
  if (nameLength > archiveSize - nameOffset) return false;
  char* bytes = new (std::nothrow) char[size_t(nameLength) + 1];
  if (!bytes) return false;
  bool named = archive_.readAt(bytes, nameOffset, nameLength);
  bytes[nameLength] = 0;
  String name(bytes);
  delete[] bytes;
  if (!named) return false;
  fixSlashes(name);
  uint64_t storedOffset = nameOffset + nameLength;
  addEntry(name, header, storedOffset, archiveSize);
  uint64_t storedSize = readSize(header + 9);
  if (storedSize <= archiveSize - storedOffset) {
    position = storedOffset + storedSize;
    return true;
  }
  // Stored bytes that pass the end leave no room for a following entry.
  state_ = PackageState::Damaged;
  log("%s: '%s' in '%s' passes the end of the archive", where, name.c_str(), archivePath_.c_str());
  position = archiveSize;
  return true;
}

void PackageProvider::addEntry(const String& name, const uint8_t* header,
                               uint64_t storedOffset, uint64_t archiveSize) {
  const char* where = "kavrion::filesystem::PackageProvider::addEntry";
  uint8_t method = header[0];
  uint64_t contentSize = readSize(header + 1);
  uint64_t storedSize = readSize(header + 9);
  uint64_t available = archiveSize - storedOffset;
  if (storedSize < available) available = storedSize;
  if (name.length() == 0) {
    state_ = PackageState::Damaged;
    log("%s: '%s' has an entry without a name", where, archivePath_.c_str());
    return;
  }
  if (contentSize > UINT32_MAX || contentSize > contentLimit(method, available)) {
    state_ = PackageState::Damaged;
    log("%s: '%s' in '%s': content size %llu does not fit %llu stored bytes", where,
        name.c_str(), archivePath_.c_str(), static_cast<unsigned long long>(contentSize),
        static_cast<unsigned long long>(available));
    return;
  }
  // Listed all the same, as before: only the state says the archive is not as
  // written (a stored size passing the end is readEntry's to report).
  if (method != uint8_t(PackageMethod::Stored) && method != uint8_t(PackageMethod::ZLib)) {
    state_ = PackageState::Damaged;
    log("%s: '%s' in '%s' has the unknown method %u", where, name.c_str(), archivePath_.c_str(),
        unsigned(method));
  } else if (method == uint8_t(PackageMethod::Stored) && contentSize != storedSize &&
             storedSize == available) {
    state_ = PackageState::Damaged;
    log("%s: '%s' in '%s': content size %llu differs from its %llu stored bytes", where,
        name.c_str(), archivePath_.c_str(), static_cast<unsigned long long>(contentSize),
        static_cast<unsigned long long>(storedSize));
  }
  auto* item = new (std::nothrow) PackageProviderItem(
      name, method, uint32_t(contentSize), storedSize, uint32_t(storedOffset));
  if (!item) return;
  if (!addItem(item)) {
    state_ = PackageState::Damaged;
    log("%s: '%s' holds '%s' twice; the first one is kept", where, archivePath_.c_str(),
        name.c_str());
  }
}

File* PackageProvider::open(const char* name) {
  auto* item = static_cast<PackageProviderItem*>(findItem(name));
  if (!item) return nullptr;
  const char* indexed = item->getName().c_str();
  if (item->getMethod() == uint8_t(PackageMethod::Stored)) {
    return new (std::nothrow) UncompressedPackageFile(indexed, this, *item, archive_);
  }
  if (item->getMethod() == uint8_t(PackageMethod::ZLib)) {
    auto* file = new (std::nothrow) ZLibPackageFile(indexed, this, *item, archive_);
    if (file && file->load()) return file;
    delete file;
    return nullptr;
  }
  log("%s: '%s' in '%s' has the unknown method %u", "kavrion::filesystem::PackageProvider::open",
      indexed, archivePath_.c_str(), unsigned(item->getMethod()));
  return nullptr;
}

void PackageProvider::close(File* file) { delete file; }

PackageFile::PackageFile(const char* name, Provider* provider, const PackageProviderItem& item,
                         SharedFile& archive)
    : File(name, item.getContentSize(), provider),
      storedSize_(item.getStoredSize()),
      storedOffset_(item.getStoredOffset()),
      archive_(archive) {}

bool PackageFile::write(const void*, uint32_t) { return false; }

bool PackageFile::seek(uint32_t offset) {
  if (offset > size_) return false;
  position_ = offset;
  return true;
}

bool UncompressedPackageFile::read(void* destination, uint32_t n) {
  if (n == 0) return true;
  if (!destination || n > size_ - position_) return false;
  if (!archive_.readAt(destination, uint64_t(storedOffset_) + position_, n)) return false;
  position_ += n;
  return true;
}

CompressedPackageFile::~CompressedPackageFile() { delete[] buffer_; }

bool CompressedPackageFile::read(void* destination, uint32_t n) {
  if (n == 0) return true;
  if (!destination || !buffer_ || n > size_ - position_) return false;
  std::memcpy(destination, buffer_ + position_, n);
  position_ += n;
  return true;
}

bool ZLibPackageFile::load() {
  if (storedOffset_ > archive_.getSize() || storedSize_ > archive_.getSize() - storedOffset_) {
    log("%s: '%s' passes the end of its archive", "kavrion::filesystem::ZLibPackageFile::load",
        name_.c_str());
    return false;
  }
  // Empty content has nowhere to defer its check to: no read ever inflates it.
  uint8_t none;
  return size_ != 0 || inflateWhole(&none, "load");
}

// A read of the whole content from its start, the usual case, inflates straight
// into the caller's memory; any other read inflates once into the file's buffer.
bool ZLibPackageFile::read(void* destination, uint32_t n) {
  if (n == 0) return true;
  if (!destination || n > size_ - position_) return false;
  if (!buffer_ && position_ == 0 && n == size_) {
    if (!inflateWhole(static_cast<uint8_t*>(destination), "read")) return false;
    position_ = n;
    return true;
  }
  if (!buffer_) {
    buffer_ = new (std::nothrow) uint8_t[size_];
    if (!buffer_) return false;
    if (!inflateWhole(buffer_, "read")) {
      delete[] buffer_;
      buffer_ = nullptr;
      return false;
    }
  }
  return CompressedPackageFile::read(destination, n);
}

// Feeds the stored bytes through a small window of the stack into out, which
// holds exactly the content size; a stream that is cut short, damaged or longer
// than that never reaches its end here.
bool ZLibPackageFile::inflateWhole(uint8_t* out, const char* operation) {
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  if (inflateInit2(&stream, 15) != Z_OK) return false;
  uint8_t window[kInflateWindow];
  uint32_t fed = 0;
  stream.next_out = out;
  stream.avail_out = size_;
  int result = Z_OK;
  while (result == Z_OK) {
    if (stream.avail_in == 0) {
      uint32_t n = uint32_t(storedSize_) - fed;
      if (n == 0) break;
      if (n > sizeof window) n = sizeof window;
      if (!archive_.readAt(window, uint64_t(storedOffset_) + fed, n)) break;
      fed += n;
      stream.next_in = window;
      stream.avail_in = n;
    }
    result = inflate(&stream, Z_NO_FLUSH);
  }
  inflateEnd(&stream);
  bool whole = result == Z_STREAM_END && stream.avail_out == 0;
  if (!whole) {
    log("kavrion::filesystem::ZLibPackageFile::%s: '%s' does not inflate to its %lu bytes",
        operation, name_.c_str(), static_cast<unsigned long>(size_));
  }
  return whole;
}

}  // namespace kavrion::filesystem
