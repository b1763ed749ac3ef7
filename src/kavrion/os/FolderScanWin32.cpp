// Folder queries over GetFullPathNameW, GetFileAttributesW and FindFirstFileW.
#include "kavrion/os/FolderScan.h"

#include <windows.h>  // GetFullPathNameW, GetFileAttributesW, FindFirstFileW

#include <cwchar>

#include "kavrion/core/Limits.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// Paths become UTF-16 in stack buffers before each query, and names come back as UTF-8.
// FindFirstFileW both starts a listing and delivers its first entry, so open parks that entry in
// the Search and next hands it out before asking for more. close ends the listing; until then
// another open is refused.
constexpr uint32_t kMaxPath = limits::kMaxPath;

uint32_t attributeBits(DWORD attributes) {
  uint32_t bits = 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) bits |= kPathFolder;
  if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) bits |= kPathHidden;
  return bits;
}

}  // namespace

struct FolderScan::Search {
  HANDLE handle;
  WIN32_FIND_DATAW entry;
  bool pending;  // entry holds the first result, not yet handed out
};

bool getAbsolutePath(const char* path, String& out) {
  wchar_t relative[kMaxPath];
  wchar_t absolute[kMaxPath];
  if (!path || !path[0] || !toWide(path, relative, kMaxPath)) return false;
  DWORD n = GetFullPathNameW(relative, kMaxPath, absolute, nullptr);
  // On success n leaves out the terminator; when the buffer is too small it is the size needed,
  // and absolute holds no usable path.
  if (n == 0 || n >= kMaxPath) return false;
  toUtf8(absolute, out);
  return true;
}

bool getPathAttributes(const char* path, uint32_t& attributes) {
  wchar_t wide[kMaxPath];
  if (!toWide(path, wide, kMaxPath)) return false;
  DWORD value = GetFileAttributesW(wide);
  if (value == INVALID_FILE_ATTRIBUTES) return false;
  attributes = attributeBits(value);
  return true;
}

bool FolderScan::open(const char* folder) {
  wchar_t pattern[kMaxPath];
  if (search_ || !toWide(folder, pattern, kMaxPath)) return false;
  uint32_t length = std::wcslen(pattern);
  // The wildcard and its terminator take two units: "C:/a/" has length 5, so "*" goes to index 5
  // and the zero to 6, which must stay below kMaxPath.
  if (length + 1 >= kMaxPath) return false;
  pattern[length] = L'*';
  pattern[length + 1] = 0;
  auto* search = new Search;
  search->handle = FindFirstFileW(pattern, &search->entry);
  // search_ is still null here, so the object can be opened again after a failure.
  if (search->handle == INVALID_HANDLE_VALUE) {
    delete search;
    return false;
  }
  search->pending = true;
  search_ = search;
  return true;
}

bool FolderScan::next(FolderEntry& entry) {
  if (!search_) return false;
  // The order of the tests matters: calling FindNextFileW while pending is set would overwrite the
  // first entry before it was handed out.
  if (!search_->pending && !FindNextFileW(search_->handle, &search_->entry)) return false;
  search_->pending = false;
  toUtf8(search_->entry.cFileName, entry.name);
  entry.attributes = attributeBits(search_->entry.dwFileAttributes);
  return true;
}

void FolderScan::close() {
  if (!search_) return;
  FindClose(search_->handle);
  delete search_;
  search_ = nullptr;
}

}  // namespace kavrion::os
