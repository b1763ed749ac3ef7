#pragma once
// Folder queries for the folder providers of kavrion::filesystem: the absolute
// form of a path, a path's attributes and the entries of one folder. Paths are
// UTF-8; one whose UTF-16 form does not fit limits::kMaxPath units is refused,
// never cut. Nothing here changes the process's current directory.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::os {

// The absolute form of path (relative to the current directory or absolute), as
// the system writes it; false when path is empty, either form does not fit or
// the system refuses it.
bool getAbsolutePath(const char* path, String& out);

enum PathAttribute : uint32_t {
  kPathFolder = 1,
  kPathHidden = 2,  // hidden or system
};
// The kPath* bits of an existing path; false when it is missing or does not fit.
bool getPathAttributes(const char* path, uint32_t& attributes);

struct FolderEntry {
  String name;          // one component, no separators
  uint32_t attributes = 0;  // kPath* bits
};

// The entries of one folder in the system's order, "." and ".." included where
// the system lists them. Entries that are neither files nor folders (devices,
// pipes, sockets) are not listed.
class FolderScan {
 public:
  FolderScan() = default;
  FolderScan(const FolderScan&) = delete;
  FolderScan& operator=(const FolderScan&) = delete;
  ~FolderScan() { close(); }

  // folder ends with a separator; false when it cannot be listed or it leaves no
  // unit of limits::kMaxPath for the listing.
  bool open(const char* folder);
  // The next entry; false after the last.
  bool next(FolderEntry& entry);
  void close();

 private:
  struct Search;  // the system's listing state
  Search* search_ = nullptr;
};

}  // namespace kavrion::os
