// The lock as a Win32 critical section with a spin count.
#include "kavrion/os/CriticalSection.h"

#include <windows.h>  // CRITICAL_SECTION

#include <new>

namespace kavrion::os {

namespace {
CRITICAL_SECTION* section(unsigned char* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}
}  // namespace

CriticalSection::CriticalSection(uint32_t spinCount) {
  static_assert(sizeof(CRITICAL_SECTION) <= sizeof storage_, "storage too small");
  // Never fails on the supported systems (Vista and later).
  InitializeCriticalSectionAndSpinCount(new (storage_) CRITICAL_SECTION, spinCount);
}

CriticalSection::~CriticalSection() { DeleteCriticalSection(section(storage_)); }

void CriticalSection::enter() { EnterCriticalSection(section(storage_)); }

void CriticalSection::leave() { LeaveCriticalSection(section(storage_)); }

}  // namespace kavrion::os
