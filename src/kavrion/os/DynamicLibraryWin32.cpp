// DynamicLibrary on Win32: LoadLibraryExW restricted to the system folder, so a
// same-named DLL beside the program or in the current folder is never picked up.
#include "kavrion/os/DynamicLibrary.h"

#include <windows.h>  // LoadLibraryExW, GetProcAddress, FreeLibrary

#include "kavrion/core/Limits.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

HMODULE loadFromSystemFolder(const char* name) {
  wchar_t wide[limits::kMaxPath];
  if (!toWide(name, wide, limits::kMaxPath) || !wide[0]) return nullptr;
  return LoadLibraryExW(wide, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

DynamicLibrary::DynamicLibrary(const char* name)
    : module_(name ? loadFromSystemFolder(name) : nullptr) {}

DynamicLibrary::~DynamicLibrary() {
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
}

void* DynamicLibrary::function(const char* name) const {
  if (!module_ || !name) return nullptr;
  FARPROC address = GetProcAddress(static_cast<HMODULE>(module_), name);
  return reinterpret_cast<void*>(address);
}

}  // namespace kavrion::os
