// kavrion::Thread over _beginthreadex, so the C runtime knows the thread.
#include <process.h>  // _beginthreadex
#include <windows.h>  // WaitForSingleObject, CloseHandle, Sleep

#include "kavrion/os/Thread.h"

namespace kavrion {

// Runs an object's run on a system thread that receives the object itself as its argument, so the
// object must outlive the thread. entry raises running_ around run, and the owner's waiting
// methods poll that flag together with the handle.
Thread::~Thread() {
  if (handle_) CloseHandle(handle_);
}

unsigned __stdcall Thread::entry(void* argument) {
  auto* thread = static_cast<Thread*>(argument);
  thread->running_.set();
  thread->run();
  thread->running_.clear();
  return 0;
}

bool Thread::start() {
  // The handle is kept after the thread ends, so an object that has started once cannot start
  // again.
  if (handle_) return false;
  uintptr_t handle = _beginthreadex(nullptr, 0, entry, this, 0, nullptr);
  handle_ = reinterpret_cast<void*>(handle);
  return handle_ != nullptr;
}

bool Thread::waitUntilRunning() {
  if (!handle_) return false;
  while (!isRunning()) {
    if (WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0) return false;
    Sleep(1);
  }
  return true;
}

void Thread::join() {
  while (isRunning()) Sleep(1);
  if (handle_) WaitForSingleObject(handle_, INFINITE);
}

}  // namespace kavrion
