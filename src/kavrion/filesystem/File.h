#pragma once
// A file read through the engine: its size, a position, the name it was opened by
// and the provider that opened it. Readers take the size, read it whole and close.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::filesystem {

class Provider;

// A file object is used by one thread at a time. Files from a provider go back to
// it with Provider::close (or kavrion::filesystem::close); a file opened directly
// (openStorageFile) has no provider and is deleted by its owner.
class File {
 public:
  File(const char* name, uint32_t size, Provider* provider);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  virtual ~File();

  // Reads exactly n bytes at the position into destination and advances the
  // position by n. Never a short read: false when position + n > size, for a null
  // destination with n > 0, or when the source fails; the position is then left
  // as it was. n = 0 succeeds, also at the end.
  virtual bool read(void* destination, uint32_t n) = 0;

  // Writes n bytes at the position; the position advances by the bytes written and
  // the size grows to the position when it passes it. False for a file that cannot
  // be written (every file from a provider) or when the write fails.
  virtual bool write(const void* source, uint32_t n) = 0;

  // Moves the position to an absolute offset. False when offset > size or the
  // source fails; the position is then unchanged. Seeking to the size is allowed.
  virtual bool seek(uint32_t offset) = 0;

  uint32_t getSize() const { return size_; }
  uint32_t getPosition() const { return position_; }
  const String& getName() const { return name_; }
  Provider* getProvider() const { return provider_; }

 protected:
  uint32_t size_;
  uint32_t position_ = 0;
  String name_;
  Provider* provider_;
};

}  // namespace kavrion::filesystem
