// StorageFile on Win32 file handles, and the direct open of a file on disk.
#include "kavrion/filesystem/StorageFile.h"

#include <windows.h>  // CreateFileW, ReadFile, WriteFile, SetFilePointerEx

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/os/WideText.h"

namespace kavrion::filesystem {

namespace {

// Carries out the file operations with Win32 calls, choosing access and creation flags from a
// table row per StorageMode. openOnDisk builds and widens the path, opens it and records the size;
// read, write and seek then depend on position_ matching the system's file pointer.
// INVALID_HANDLE_VALUE marks an object with no open file, both for refusing a second open and for
// deciding whether the destructor has something to close.
struct ModeRule {
  DWORD access;
  DWORD creation;
  bool retryNew;  // a second try with CREATE_NEW when the file is missing
  bool atEnd;
};

// The mode's number selects the row, so a new mode needs its row at the same index.
constexpr ModeRule kModeRules[] = {
    {GENERIC_READ, OPEN_EXISTING, false, false},
    {GENERIC_WRITE, CREATE_ALWAYS, false, false},
    {GENERIC_WRITE, OPEN_EXISTING, true, true},
    {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, true, false},
    {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, false, false},
    {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, true, true},
};

HANDLE handleOf(void* handle) { return static_cast<HANDLE>(handle); }

}  // namespace

StorageFile::StorageFile(const char* name, Provider* provider, const String* root)
    : File(name, 0, provider), handle_(INVALID_HANDLE_VALUE), root_(root) {}

StorageFile::~StorageFile() {
  if (handleOf(handle_) != INVALID_HANDLE_VALUE) CloseHandle(handleOf(handle_));
}

bool StorageFile::openOnDisk(StorageMode mode) {
  uint32_t index = static_cast<uint32_t>(mode);
  if (index >= sizeof kModeRules / sizeof kModeRules[0] ||
      handleOf(handle_) != INVALID_HANDLE_VALUE) {
    return false;
  }
  const ModeRule& rule = kModeRules[index];
  String path = root_ ? *root_ + name_ : name_;
  wchar_t wide[limits::kMaxPath];
  // A path that does not fit the buffer is refused, since a shortened one could name a different
  // file.
  if (!os::toWide(path.c_str(), wide, limits::kMaxPath)) {
    kavrion::log("%s: path too long '%s'", "kavrion::filesystem::StorageFile::openOnDisk",
                 path.c_str());
    return false;
  }
  // FILE_SHARE_READ lets others open the file for reading while this handle lives, but their
  // attempts to open it for writing fail.
  HANDLE handle = CreateFileW(wide, rule.access, FILE_SHARE_READ, nullptr, rule.creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // CREATE_NEW fails if the file exists, so when the first open failed for another reason, such as
  // denied access, this retry cannot truncate the file.
  if (handle == INVALID_HANDLE_VALUE && rule.retryNew) {
    handle = CreateFileW(wide, rule.access, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size) || size.QuadPart > 0xFFFFFFFFll) {
    kavrion::log("%s: '%s' is too large", "kavrion::filesystem::StorageFile::openOnDisk",
                 path.c_str());
    CloseHandle(handle);
    return false;
  }
  // Stored only after the size check, so a file refused there leaves the object unopened and its
  // handle already closed.
  handle_ = handle;
  size_ = static_cast<uint32_t>(size.QuadPart);
  position_ = 0;
  return !rule.atEnd || size_ == 0 || seek(size_);
}

bool StorageFile::read(void* destination, uint32_t n) {
  if (n == 0) return true;
  // Widened to 64 bits because position_ + n can pass the 32-bit range; a request crossing the end
  // fails without reading a part.
  if (!destination || static_cast<uint64_t>(position_) + n > size_) return false;
  DWORD got = 0;
  if (ReadFile(handleOf(handle_), destination, n, &got, nullptr) && got == n) {
    position_ += n;
    return true;
  }
  // A short read leaves the position where it was, as the contract says.
  LARGE_INTEGER back;
  // ReadFile may have moved the file pointer by the bytes it did get, so it is put back to match
  // position_.
  back.QuadPart = position_;
  SetFilePointerEx(handleOf(handle_), back, nullptr, FILE_BEGIN);
  return false;
}

bool StorageFile::write(const void* source, uint32_t n) {
  if (n == 0) return true;
  // Keeps position_ and size_ within 32 bits, the same ceiling openOnDisk puts on existing files.
  if (!source || static_cast<uint64_t>(position_) + n > 0xFFFFFFFFull) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(handleOf(handle_), source, n, &written, nullptr);
  // Bytes that did reach the file count even if the write as a whole fails, so a caller that
  // retries must not assume the old position.
  position_ += written;
  if (position_ > size_) size_ = position_;
  return ok && written == n;
}

bool StorageFile::seek(uint32_t offset) {
  // Seeking to size_ itself is allowed, which append modes need; going beyond it is not, so no gap
  // can be made.
  if (offset > size_) return false;
  if (offset == position_) return true;
  LARGE_INTEGER target;
  target.QuadPart = offset;
  if (!SetFilePointerEx(handleOf(handle_), target, nullptr, FILE_BEGIN)) return false;
  position_ = offset;
  return true;
}

StorageFile* openStorageFile(const char* path, StorageMode mode) {
  if (!path || !path[0]) return nullptr;
  auto* file = new StorageFile(path, nullptr, nullptr);
  if (file->openOnDisk(mode)) return file;
  // A failed open still owns the new object, so it is deleted here before null is returned.
  delete file;
  return nullptr;
}

}  // namespace kavrion::filesystem
