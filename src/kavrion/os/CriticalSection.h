#pragma once
// A lock for data shared between threads: a Win32 critical section, a standard
// mutex in the native build. Not recursive across platforms: do not enter twice.
#include <cstdint>

namespace kavrion::os {

class CriticalSection {
 public:
  // spinCount: how often a waiter spins before it sleeps (ignored natively).
  explicit CriticalSection(uint32_t spinCount = 0);
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  ~CriticalSection();

  void enter();
  void leave();

 private:
  // Room for the system object, so that callers need no system header.
  alignas(8) unsigned char storage_[64];
};

// Holds a critical section for the lifetime of the guard.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) : section_(section) { section_.enter(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;
  ~CriticalSectionGuard() { section_.leave(); }

 private:
  CriticalSection& section_;
};

}  // namespace kavrion::os
