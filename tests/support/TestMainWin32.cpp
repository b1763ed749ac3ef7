// The main of the Windows test programs: GoogleTest's, then a wait until no thread
// of the process is still starting, so that Wine never ends the process under one.
#include <windows.h>  // TLS callback, Toolhelp snapshot, Interlocked*
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "ThreadStarts.h"

namespace kavrion::test {

namespace {

// The ids of the threads attached and not yet detached; 0 is a free slot.
constexpr int kSlots = 256;
volatile LONG g_attached[kSlots];

void NTAPI onThreadEvent(PVOID, DWORD reason, PVOID) {
  LONG id = static_cast<LONG>(GetCurrentThreadId());
  if (reason == DLL_THREAD_ATTACH) {
    for (volatile LONG& slot : g_attached) {
      if (InterlockedCompareExchange(&slot, id, 0) == 0) return;
    }
  } else if (reason == DLL_THREAD_DETACH) {
    for (volatile LONG& slot : g_attached) {
      if (InterlockedCompareExchange(&slot, 0, id) == id) return;
    }
  }
}

bool isAttached(DWORD id) {
  for (volatile LONG& slot : g_attached) {
    if (static_cast<DWORD>(slot) == id) return true;
  }
  return false;
}

}  // namespace

bool anyThreadStarting() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  DWORD process = GetCurrentProcessId();
  DWORD self = GetCurrentThreadId();
  bool starting = false;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more && !starting;
       more = Thread32Next(snapshot, &entry)) {
    starting = entry.th32OwnerProcessID == process && entry.th32ThreadID != self &&
               !isAttached(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return starting;
}

bool waitForThreadStarts(uint32_t timeoutMs) {
  DWORD begin = GetTickCount();
  while (anyThreadStarting()) {
    if (GetTickCount() - begin >= timeoutMs) return false;
    Sleep(1);
  }
  return true;
}

}  // namespace kavrion::test

// Called by the loader for every thread it attaches and detaches.
extern "C" __attribute__((section(".CRT$XLK"), used))
const PIMAGE_TLS_CALLBACK orvu_test_thread_callback = kavrion::test::onThreadEvent;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // The bound only keeps a thread that never starts from holding the run.
  if (!kavrion::test::waitForThreadStarts(20000)) {
    std::fprintf(stderr, "test main: a thread was still starting after 20 s\n");
  }
  return result;
}
