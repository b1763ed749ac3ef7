// kavrion::os::FileHandle over Win32 file handles.
#include "kavrion/os/FileHandle.h"

#include <windows.h>  // CreateFileW, ReadFile, WriteFile, SetFilePointerEx, GetFileSizeEx

#include "kavrion/core/Limits.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// Each FileHandle keeps one Win32 handle as an integer. open converts the path to UTF-16 and
// stores the new handle, read and write continue from the position the system keeps for it, and
// close returns the object to its empty state, ready for another open. FileCreation's values index
// this table, so both must keep the same order: CreateNew is 2 and picks CREATE_NEW.
constexpr DWORD kCreation[] = {OPEN_EXISTING, CREATE_ALWAYS, CREATE_NEW};

HANDLE handleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool FileHandle::open(const char* path, uint32_t access, FileCreation creation) {
  uint32_t index = static_cast<uint32_t>(creation);
  // A second open would overwrite handle_ and leak the first handle; the index test stops a value
  // cast from outside the enum from reading past the table.
  if (isOpen() || index >= sizeof kCreation / sizeof kCreation[0]) return false;
  wchar_t wide[limits::kMaxPath];
  if (!toWide(path, wide, limits::kMaxPath)) return false;
  DWORD rights = ((access & kFileRead) ? GENERIC_READ : 0) |
                 ((access & kFileWrite) ? GENERIC_WRITE : 0);
  HANDLE handle = CreateFileW(wide, rights, FILE_SHARE_READ, nullptr, kCreation[index],
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW reports failure with this value, not with null.
  if (handle == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(handle);
  return true;
}

void FileHandle::close() {
  if (isOpen()) CloseHandle(handleOf(handle_));
  handle_ = kNone;
}

bool FileHandle::getSize(uint64_t& size) const {
  LARGE_INTEGER value;
  if (!isOpen() || !GetFileSizeEx(handleOf(handle_), &value)) return false;
  size = static_cast<uint64_t>(value.QuadPart);
  return true;
}

bool FileHandle::read(void* destination, uint32_t n, uint32_t& got) {
  DWORD done = 0;
  // At the end of the file ReadFile succeeds with a count of 0, so a short count, not false, marks
  // the end.
  BOOL ok = ReadFile(handleOf(handle_), destination, n, &done, nullptr);
  got = done;
  return ok != FALSE;
}

bool FileHandle::write(const void* source, uint32_t n, uint32_t& written) {
  DWORD done = 0;
  BOOL ok = WriteFile(handleOf(handle_), source, n, &done, nullptr);
  written = done;
  return ok != FALSE;
}

bool FileHandle::flush() { return FlushFileBuffers(handleOf(handle_)) != FALSE; }

bool FileHandle::seek(uint64_t offset) {
  LARGE_INTEGER target;
  target.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(handleOf(handle_), target, nullptr, FILE_BEGIN) != FALSE;
}

}  // namespace kavrion::os
