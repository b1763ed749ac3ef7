// StorageProvider on Win32: the folder tree is walked once with FindFirstFileW from
// the absolute root; the process's current directory is never changed.
#include "kavrion/filesystem/StorageProvider.h"

#include <windows.h>  // GetFullPathNameW, FindFirstFileW, GetFileAttributesW

#include <cwchar>

#include "kavrion/core/Limits.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/os/WideText.h"

namespace kavrion::filesystem {

namespace {

constexpr uint32_t kMaxPath = limits::kMaxPath;

bool isSkippedFolder(const wchar_t* name) {
  return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0 ||
         std::wcscmp(name, L".svn") == 0 || std::wcscmp(name, L".cvs") == 0;
}

// The absolute folder with a trailing "\\", or 0 when it is no folder that can be
// entered or does not fit.
uint32_t absoluteFolder(const String& root, wchar_t* path) {
  wchar_t relative[kMaxPath];
  if (root.isEmpty() || !os::toWide(root.c_str(), relative, kMaxPath)) return 0;
  DWORD n = GetFullPathNameW(relative, kMaxPath, path, nullptr);
  if (n == 0 || n >= kMaxPath) return 0;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return 0;
  }
  if (path[n - 1] != L'\\' && path[n - 1] != L'/') {
    if (n + 1 >= kMaxPath) return 0;
    path[n++] = L'\\';
    path[n] = 0;
  }
  return n;
}

}  // namespace

StorageProvider::StorageProvider(const String& root) {
  wchar_t path[kMaxPath];
  uint32_t length = absoluteFolder(root, path);
  if (length == 0) return;
  os::toUtf8(path, root_);
  fixSlashes(root_);
  rootUnits_ = length;
  scanFolder(path, length);
}

StorageProvider::~StorageProvider() = default;

// path holds length units ending with "\\" and has room for kMaxPath units.
void StorageProvider::scanFolder(wchar_t* path, uint32_t length) {
  if (length + 1 >= kMaxPath) return;
  path[length] = L'*';
  path[length + 1] = 0;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(path, &entry);
  path[length] = 0;
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    uint32_t nameLength = std::wcslen(entry.cFileName);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (isSkippedFolder(entry.cFileName) || length + nameLength + 2 >= kMaxPath) continue;
      std::wcscpy(path + length, entry.cFileName);
      path[length + nameLength] = L'\\';
      path[length + nameLength + 1] = 0;
      scanFolder(path, length + nameLength + 1);
      path[length] = 0;
    } else if (length + nameLength + 1 < kMaxPath) {
      std::wcscpy(path + length, entry.cFileName);
      String name;
      os::toUtf8(path + rootUnits_, name);
      fixSlashes(name);
      addItem(new HashBasedProviderItem(name));
      path[length] = 0;
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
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
