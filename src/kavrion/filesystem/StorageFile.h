#pragma once
// A file on disk. Folder providers open their files as storage files; files the
// program writes (settings, profiles, the crash log) and the package archives are
// opened directly with openStorageFile, outside the registry.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/os/FileHandle.h"

namespace kavrion::filesystem {

// Every mode shares the file for reading with other openers.
enum class StorageMode : uint32_t {
  Read = 0,             // existing file, read only
  Write = 1,            // new or truncated, write only
  Append = 2,           // existing or new, write only, starts at the end
  ReadWrite = 3,        // existing or new, starts at 0
  ReadWriteNew = 4,     // new or truncated
  ReadWriteAppend = 5,  // existing or new, starts at the end
};

class StorageFile : public File {
 public:
  // The disk path is root + name (root null for a direct open). Nothing is opened
  // until openOnDisk succeeds.
  StorageFile(const char* name, Provider* provider, const String* root);
  ~StorageFile() override;

  // Opens the disk path in a mode; false when the path does not fit the system's
  // path limit (it is never cut to another name) or the system refuses it.
  bool openOnDisk(StorageMode mode);

  bool read(void* destination, uint32_t n) override;
  bool write(const void* source, uint32_t n) override;
  bool seek(uint32_t offset) override;
  // What was written reaches the disk; false when the system refuses.
  bool flush();

  const String* getRoot() const { return root_; }

 private:
  os::FileHandle handle_;  // none until opened
  const String* root_;
};

// Opens a file on disk by its full path ("/" or "\\" separators); null when it
// cannot be opened in that mode. The caller deletes the file (or passes it to
// kavrion::filesystem::close).
StorageFile* openStorageFile(const char* path, StorageMode mode);

}  // namespace kavrion::filesystem
