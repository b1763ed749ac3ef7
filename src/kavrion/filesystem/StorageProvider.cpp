// StorageProvider: the folder tree is walked once from the absolute root; the
// process's current directory is never changed. Path limits count UTF-16 units,
// the system's measure, on every platform.
#include "kavrion/filesystem/StorageProvider.h"

#include <cstring>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/os/FolderScan.h"

namespace kavrion::filesystem {

namespace {

constexpr uint32_t kMaxPath = limits::kMaxPath;

bool isSkippedFolder(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
         std::strcmp(name, ".svn") == 0 || std::strcmp(name, ".cvs") == 0;
}

// The absolute folder with a trailing separator, or false when it is no folder
// that can be entered or does not fit.
bool absoluteFolder(const String& root, String& out) {
  uint32_t attributes = 0;
  if (root.isEmpty() || !os::getAbsolutePath(root.c_str(), out) ||
      !os::getPathAttributes(out.c_str(), attributes) || !(attributes & os::kPathFolder)) {
    return false;
  }
  uint32_t n = out.length();
  if (n == 0) return false;
  char last = out.c_str()[n - 1];
  if (last != '\\' && last != '/') {
    if (strings::utf8Length(out.c_str()) + 1 >= kMaxPath) return false;
    out += "/";
  }
  return true;
}

}  // namespace

StorageProvider::StorageProvider(const String& root) {
  String absolute;
  if (!absoluteFolder(root, absolute)) return;
  root_ = absolute;
  fixSlashes(root_);
  scanFolder(String(""), strings::utf8Length(root_.c_str()));
}

StorageProvider::~StorageProvider() = default;

void StorageProvider::scanFolder(const String& relative, uint32_t units) {
  os::FolderScan scan;
  if (!scan.open((root_ + relative).c_str())) return;
  os::FolderEntry entry;
  while (scan.next(entry)) {
    if (entry.attributes & os::kPathHidden) continue;
    uint32_t nameUnits = strings::utf8Length(entry.name.c_str());
    if (entry.attributes & os::kPathFolder) {
      if (isSkippedFolder(entry.name.c_str()) || units + nameUnits + 2 >= kMaxPath) continue;
      String folder = relative + entry.name;
      folder += "/";
      scanFolder(folder, units + nameUnits + 1);
    } else if (units + nameUnits + 1 < kMaxPath) {
      addItem(new HashBasedProviderItem(relative + entry.name));
    }
  }
}

File* StorageProvider::open(const char* name) {
  HashBasedProviderItem* item = findItem(name);
  if (!item) return nullptr;
  auto* file = new StorageFile(item->getName().c_str(), this, &root_);
  if (file->openOnDisk(StorageMode::Read)) return file;
  delete file;
  return nullptr;
}

void StorageProvider::close(File* file) { delete file; }

}  // namespace kavrion::filesystem
