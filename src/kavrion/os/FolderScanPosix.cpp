// Folder queries over realpath, stat and opendir for the native build. Names
// beginning with "." count as hidden, as Wine reports them.
#include "kavrion/os/FolderScan.h"

#include <dirent.h>    // opendir, readdir, closedir
#include <sys/stat.h>  // stat

#include <cstdlib>
#include <cstring>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"

namespace kavrion::os {

namespace {

// Paths over the limit are turned away before the system sees them, and stat then sorts the rest
// into files, folders and others. FolderScan keeps the folder's text beside the open DIR because
// readdir yields bare names, which next appends directly to that text before testing them; hence
// the folder's closing separator. A Search exists exactly while a scan is open: open creates it
// and close frees it.
bool fits(const char* path) { return path && strings::utf8Length(path) < limits::kMaxPath; }

enum class Kind { kOther, kFile, kFolder };

// By stat, which follows links, as the Windows listing enters linked folders.
Kind kindOf(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return Kind::kOther;
  if (S_ISDIR(info.st_mode)) return Kind::kFolder;
  return S_ISREG(info.st_mode) ? Kind::kFile : Kind::kOther;
}

bool isHiddenName(const char* name) { return name[0] == '.'; }

}  // namespace

struct FolderScan::Search {
  DIR* dir;
  String folder;
};

bool getAbsolutePath(const char* path, String& out) {
  if (!path || !path[0] || !fits(path)) return false;
  // realpath resolves links and needs an existing path; it allocates the result, which is freed
  // below even when it does not fit.
  char* absolute = realpath(path, nullptr);
  if (!absolute) return false;
  bool ok = fits(absolute);
  if (ok) out.assign(absolute);
  std::free(absolute);
  return ok;
}

bool getPathAttributes(const char* path, uint32_t& attributes) {
  if (!fits(path)) return false;
  Kind kind = kindOf(path);
  if (kind == Kind::kOther) return false;
  // Trailing slashes are dropped before the last component is sought: "/a/.b/" shrinks from 6 to
  // 5, start stops at 3 and ".b" counts as hidden. For "/" start equals length, so no name is
  // tested.
  size_t length = std::strlen(path);
  while (length > 1 && path[length - 1] == '/') --length;
  size_t start = length;
  while (start > 0 && path[start - 1] != '/') --start;
  attributes = kind == Kind::kFolder ? uint32_t(kPathFolder) : 0u;
  if (start < length && isHiddenName(path + start)) attributes |= kPathHidden;
  return true;
}

bool FolderScan::open(const char* folder) {
  if (search_ || !folder || strings::utf8Length(folder) + 1 >= limits::kMaxPath) return false;
  DIR* dir = opendir(folder);
  if (!dir) return false;
  search_ = new Search{dir, String(folder)};
  return true;
}

bool FolderScan::next(FolderEntry& entry) {
  if (!search_) return false;
  while (dirent* found = readdir(search_->dir)) {
    String full = search_->folder + found->d_name;
    Kind kind = kindOf(full.c_str());
    // This also passes over entries whose stat fails, such as dangling links, without ending the
    // scan.
    if (kind == Kind::kOther) continue;
    entry.name.assign(found->d_name);
    entry.attributes = kind == Kind::kFolder ? uint32_t(kPathFolder) : 0u;
    if (isHiddenName(found->d_name)) entry.attributes |= kPathHidden;
    return true;
  }
  return false;
}

void FolderScan::close() {
  if (!search_) return;
  closedir(search_->dir);
  delete search_;
  search_ = nullptr;
}

}  // namespace kavrion::os
