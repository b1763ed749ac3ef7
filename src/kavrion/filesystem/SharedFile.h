#pragma once
// One open archive shared by every file of a package: each seek-and-read pair runs
// under the archive's own lock, so readers of the same archive never interleave.
#include <cstdint>

#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/os/CriticalSection.h"

namespace kavrion::filesystem {

class SharedFile {
 public:
  // Opens the path for reading; isOpen tells whether that worked.
  explicit SharedFile(const char* path);
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  ~SharedFile();

  bool isOpen() const { return file_ != nullptr; }
  uint32_t getSize() const { return file_ ? file_->getSize() : 0; }

  // Reads n bytes at offset. False for a closed file, a null destination, a range
  // that passes the archive's end, or a failing read. Any thread.
  bool readAt(void* destination, uint64_t offset, uint32_t n);

 private:
  StorageFile* file_;
  os::CriticalSection lock_;
};

}  // namespace kavrion::filesystem
