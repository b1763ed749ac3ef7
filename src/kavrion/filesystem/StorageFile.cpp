// StorageFile over the system's file handle, and the direct open of a file on disk.
#include "kavrion/filesystem/StorageFile.h"

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Strings.h"

namespace kavrion::filesystem {

namespace {

// Maps each StorageMode to a row of open rules and keeps a size and position beside the system
// handle. openOnDisk must succeed before data can move; it sets both values, and read, write and
// seek then check against them and keep them in step with the handle. openStorageFile wraps
// construction and opening, so its caller gets either an open file or null.
struct ModeRule {
  uint32_t access;
  os::FileCreation creation;
  bool retryNew;  // a second try creating the file when it is missing
  bool atEnd;
};

constexpr uint32_t kRead = os::kFileRead;
constexpr uint32_t kWrite = os::kFileWrite;
constexpr os::FileCreation kExisting = os::FileCreation::OpenExisting;
constexpr os::FileCreation kTruncate = os::FileCreation::CreateAlways;

// Indexed by the numeric value of StorageMode, so the rows must stay in the enum's order.
constexpr ModeRule kModeRules[] = {
    {kRead, kExisting, false, false},
    {kWrite, kTruncate, false, false},
    {kWrite, kExisting, true, true},
    {kRead | kWrite, kExisting, true, false},
    {kRead | kWrite, kTruncate, false, false},
    {kRead | kWrite, kExisting, true, true},
};

}  // namespace

StorageFile::StorageFile(const char* name, Provider* provider, const String* root)
    : File(name, 0, provider), root_(root) {}

StorageFile::~StorageFile() = default;

bool StorageFile::openOnDisk(StorageMode mode) {
  uint32_t index = static_cast<uint32_t>(mode);
  // An object opens at most one file; a second call fails and leaves the first handle alone.
  if (index >= sizeof kModeRules / sizeof kModeRules[0] || handle_.isOpen()) return false;
  const ModeRule& rule = kModeRules[index];
  String path = root_ ? *root_ + name_ : name_;
  if (strings::utf8Length(path.c_str()) >= limits::kMaxPath) {
    kavrion::log("%s: path too long '%s'", "kavrion::filesystem::StorageFile::openOnDisk",
                 path.c_str());
    return false;
  }
  bool opened = handle_.open(path.c_str(), rule.access, rule.creation);
  // Opening an existing file comes first so that its contents survive; creation is tried only
  // after that fails.
  if (!opened && rule.retryNew) {
    opened = handle_.open(path.c_str(), rule.access, os::FileCreation::CreateNew);
  }
  if (!opened) return false;
  uint64_t size = 0;
  if (!handle_.getSize(size) || size > 0xFFFFFFFFull) {
    kavrion::log("%s: '%s' is too large", "kavrion::filesystem::StorageFile::openOnDisk",
                 path.c_str());
    handle_.close();
    return false;
  }
  size_ = static_cast<uint32_t>(size);
  position_ = 0;
  // An empty file is already at its end. If the seek fails the handle stays open, and the
  // destructor of the member releases it.
  return !rule.atEnd || size_ == 0 || seek(size_);
}

bool StorageFile::read(void* destination, uint32_t n) {
  if (n == 0) return true;
  // The sum is made in 64 bits so it cannot wrap. A range past the end is refused whole: with size
  // 10 and position 8, asking for 3 bytes reads nothing.
  if (!destination || static_cast<uint64_t>(position_) + n > size_) return false;
  uint32_t got = 0;
  if (handle_.read(destination, n, got) && got == n) {
    position_ += n;
    return true;
  }
  // A short read leaves the position where it was, as the contract says.
  handle_.seek(position_);
  return false;
}

bool StorageFile::write(const void* source, uint32_t n) {
  if (n == 0) return true;
  if (!source || static_cast<uint64_t>(position_) + n > 0xFFFFFFFFull) return false;
  uint32_t written = 0;
  bool ok = handle_.write(source, n, written);
  // Unlike a failed read, a partial write keeps its progress: position and size count the bytes
  // written even when the result is false.
  position_ += written;
  if (position_ > size_) size_ = position_;
  return ok && written == n;
}

bool StorageFile::flush() { return handle_.flush(); }

bool StorageFile::seek(uint32_t offset) {
  if (offset > size_) return false;
  // Skipping the system call relies on the handle really being at position_, which is why read
  // seeks back after a failure.
  if (offset == position_) return true;
  if (!handle_.seek(offset)) return false;
  position_ = offset;
  return true;
}

StorageFile* openStorageFile(const char* path, StorageMode mode) {
  if (!path || !path[0]) return nullptr;
  auto* file = new StorageFile(path, nullptr, nullptr);
  if (file->openOnDisk(mode)) return file;
  delete file;
  return nullptr;
}

}  // namespace kavrion::filesystem
