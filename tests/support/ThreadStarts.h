#pragma once
// Threads of the test process that the system has created but not yet started:
// Wine can crash the whole process (SIGSEGV) when it exits while one of them is
// still setting up, as GoogleTest's own watcher thread often is right after the
// first SCOPED_TRACE. The test main (TestMainWin32.cpp) waits for them before it
// returns; a thread counts as started once the loader has attached it.
#include <cstdint>

namespace kavrion::test {

// True while another thread of this process exists that has not been attached.
bool anyThreadStarting();

// Waits until anyThreadStarting() is false, at most timeoutMs; false on timeout.
bool waitForThreadStarts(uint32_t timeoutMs);

}  // namespace kavrion::test
