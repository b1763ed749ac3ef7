#pragma once
// A file held in memory for the readers and writers of text files: it records what
// is written and can be told to fail its reads or a write.
#include <cstdint>
#include <cstring>
#include <string>

#include "kavrion/filesystem/File.h"

namespace kavrion::test {

class MemoryTestFile : public filesystem::File {
 public:
  explicit MemoryTestFile(std::string content = "", const char* name = "memory.txt",
                          filesystem::Provider* provider = nullptr)
      : File(name, static_cast<uint32_t>(content.size()), provider),
        bytes(std::move(content)) {}

  bool read(void* destination, uint32_t n) override {
    if (failReads || (!destination && n > 0) || uint64_t(position_) + n > size_) return false;
    if (n > 0) std::memcpy(destination, bytes.data() + position_, n);
    position_ += n;
    return true;
  }

  bool write(const void* source, uint32_t n) override {
    if (writesLeft == 0) return false;
    if (writesLeft > 0) --writesLeft;
    bytes.replace(position_, n, static_cast<const char*>(source), n);
    position_ += n;
    if (position_ > size_) size_ = position_;
    ++writes;
    return true;
  }

  bool seek(uint32_t offset) override {
    if (offset > size_) return false;
    position_ = offset;
    return true;
  }

  std::string bytes;
  int writesLeft = -1;  // writes that still succeed; -1 for all
  bool failReads = false;
  int writes = 0;
};

}  // namespace kavrion::test
