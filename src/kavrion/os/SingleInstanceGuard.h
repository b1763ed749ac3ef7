#pragma once
// One running instance per application name. Each instance owns a mutex named
// "<name>_0x<process id>"; a new process looks for such a mutex of every running
// process before it creates its own, so it never finds itself.
#include <cstdint>

namespace kavrion::os {

class SingleInstanceGuard {
 public:
  // An empty or null name disables the guard: no mutex, no other instance.
  explicit SingleInstanceGuard(const char* name);
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
  ~SingleInstanceGuard();

  // Closes this instance's mutex; later calls (and the destructor) do nothing.
  void close();

  // True while this process holds its mutex.
  bool hasMutex() const { return mutex_ != nullptr; }
  // The process id of the instance that already runs; 0 when none was found.
  uint32_t getOtherProcessId() const { return otherProcessId_; }

 private:
  void* mutex_ = nullptr;
  uint32_t otherProcessId_ = 0;
};

// The mutex name of a process: name followed by "_0x" and the id as eight
// upper-case hexadecimal digits. False when it does not fit units (with terminator).
bool formatInstanceMutexName(const wchar_t* name, uint32_t processId, wchar_t* out,
                             uint32_t units);

}  // namespace kavrion::os
