#pragma once
// kavrion::os::FileHandle: one open file of the system, for the storage files of
// kavrion::filesystem. Paths are UTF-8 with "/" or "\\" separators; a path whose
// UTF-16 form does not fit limits::kMaxPath units is refused, never cut.
#include <cstdint>

namespace kavrion::os {

enum FileAccess : uint32_t {
  kFileRead = 1,
  kFileWrite = 2,
};

enum class FileCreation : uint32_t {
  OpenExisting = 0,  // fails when the file is missing
  CreateAlways = 1,  // new or truncated
  CreateNew = 2,     // fails when the file exists
};

class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }

  // Opens a regular file with kFileRead and/or kFileWrite access, shared for
  // reading with other openers (where the system enforces sharing). False when a
  // file is already open, the path does not fit or the system refuses it.
  bool open(const char* path, uint32_t access, FileCreation creation);
  bool isOpen() const { return handle_ != kNone; }
  void close();

  // The file's size in bytes; false when the system cannot tell.
  bool getSize(uint64_t& size) const;
  // Transfers up to n bytes at the current position, which moves by the count
  // done; false on a system error. A read gets fewer bytes only at the end.
  bool read(void* destination, uint32_t n, uint32_t& got);
  bool write(const void* source, uint32_t n, uint32_t& written);
  // Moves to an offset from the start; false when the system refuses.
  bool seek(uint64_t offset);
  // Pushes what was written to the disk; false when the system refuses.
  bool flush();

 private:
  static constexpr intptr_t kNone = -1;  // the system's "no file" in both forms
  intptr_t handle_ = kNone;
};

}  // namespace kavrion::os
