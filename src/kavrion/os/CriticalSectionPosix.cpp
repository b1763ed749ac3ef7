// The lock as a standard mutex for the native build.
#include "kavrion/os/CriticalSection.h"

#include <mutex>
#include <new>

namespace kavrion::os {

namespace {
std::mutex* mutex(unsigned char* storage) {
  return std::launder(reinterpret_cast<std::mutex*>(storage));
}
}  // namespace

CriticalSection::CriticalSection(uint32_t) {
  static_assert(sizeof(std::mutex) <= sizeof storage_, "storage too small");
  new (storage_) std::mutex;
}

CriticalSection::~CriticalSection() { mutex(storage_)->~mutex(); }

void CriticalSection::enter() { mutex(storage_)->lock(); }

void CriticalSection::leave() { mutex(storage_)->unlock(); }

}  // namespace kavrion::os
