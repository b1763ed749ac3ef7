// The single-instance guard over named mutexes and a Tool Help process snapshot.
#include "kavrion/os/SingleInstanceGuard.h"

#include <windows.h>   // CreateMutexW, OpenMutexW, CloseHandle
#include <tlhelp32.h>  // CreateToolhelp32Snapshot, Process32FirstW

#include <cwchar>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// Detects a running instance by walking a process snapshot and trying to open the mutex that each
// id would have. The constructor converts the name, searches, and creates its own mutex only when
// the search found nothing. Search and creation both take their names from
// formatInstanceMutexName, so the two sides agree. close gives the handle back, and the destructor
// goes through it.
constexpr uint32_t kSuffixUnits = 11;  // "_0x" and eight digits
constexpr uint32_t kNameUnits = limits::kMaxPath + kSuffixUnits;

// The id of the first running process whose instance mutex opens; 0 when none.
uint32_t findOtherInstance(const wchar_t* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry;
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  uint32_t found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    // Zero is the idle process, and it also stands for "none found" in the result.
    if (entry.th32ProcessID == 0) continue;
    wchar_t mutexName[kNameUnits];
    if (!formatInstanceMutexName(name, entry.th32ProcessID, mutexName, kNameUnits)) continue;
    HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, mutexName);
    if (mutex) {
      // Opening it was the whole test. A handle kept here would hold the mutex alive after its
      // owner had ended.
      CloseHandle(mutex);
      found = entry.th32ProcessID;
    }
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

bool formatInstanceMutexName(const wchar_t* name, uint32_t processId, wchar_t* out,
                             uint32_t units) {
  size_t n = std::wcslen(name);
  // The 1 is the terminator. A name of kMaxPath - 1 units, the longest toWide lets through, fills
  // kNameUnits exactly, so the constructor's call cannot fail.
  if (n + kSuffixUnits + 1 > units) return false;
  std::wmemcpy(out, name, n);
  const wchar_t* digits = L"0123456789ABCDEF";
  out[n++] = L'_';
  out[n++] = L'0';
  out[n++] = L'x';
  // Takes four bits at a time from the top, keeping leading zeros: id 0x1A2C gives "_0x00001A2C".
  for (int shift = 28; shift >= 0; shift -= 4) out[n++] = digits[(processId >> shift) & 15];
  out[n] = 0;
  return true;
}

SingleInstanceGuard::SingleInstanceGuard(const char* name) {
  if (!name || !*name) return;
  wchar_t wide[limits::kMaxPath];
  if (!toWide(name, wide, limits::kMaxPath)) {
    kavrion::log("%s: application name '%s' is too long", "kavrion::os::SingleInstanceGuard",
                 name);
    return;
  }
  otherProcessId_ = findOtherInstance(wide);
  if (otherProcessId_) return;
  wchar_t mutexName[kNameUnits];
  formatInstanceMutexName(wide, GetCurrentProcessId(), mutexName, kNameUnits);
  mutex_ = CreateMutexW(nullptr, TRUE, mutexName);
}

SingleInstanceGuard::~SingleInstanceGuard() { close(); }

void SingleInstanceGuard::close() {
  if (!mutex_) return;
  CloseHandle(static_cast<HANDLE>(mutex_));
  mutex_ = nullptr;
}

}  // namespace kavrion::os
