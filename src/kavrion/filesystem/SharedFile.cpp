// The package archive handle shared by the files of one package.
#include "kavrion/filesystem/SharedFile.h"

namespace kavrion::filesystem {

namespace {
// Opens an archive for reading and serves reads at absolute offsets through its one file position,
// holding the lock across each seek and read.
constexpr uint32_t kLockSpinCount = 4000;
}

SharedFile::SharedFile(const char* path)
    : file_(openStorageFile(path, StorageMode::Read)), lock_(kLockSpinCount) {}

SharedFile::~SharedFile() {
  os::CriticalSectionGuard guard(lock_);
  delete file_;
  file_ = nullptr;
}

bool SharedFile::readAt(void* destination, uint64_t offset, uint32_t n) {
  if (!file_ || !destination) return false;
  uint64_t size = file_->getSize();
  // Subtracting avoids the wrap that offset + n could have.
  if (offset > size || n > size - offset) return false;
  os::CriticalSectionGuard guard(lock_);
  return file_->seek(static_cast<uint32_t>(offset)) && file_->read(destination, n);
}

}  // namespace kavrion::filesystem
