// The test main's wait for starting threads (tests/support/ThreadStarts.h): a thread
// that the system holds before its start counts as starting, a running or ended one
// does not.
#include <windows.h>  // CreateThread, ResumeThread

#include <gtest/gtest.h>

#include "support/ThreadStarts.h"

namespace kavrion::test {
namespace {

DWORD WINAPI returnAtOnce(LPVOID) { return 0; }

struct Events {
  HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Events() {
    CloseHandle(running);
    CloseHandle(stop);
  }
};

DWORD WINAPI runUntilStopped(LPVOID argument) {
  Events* events = static_cast<Events*>(argument);
  SetEvent(events->running);
  WaitForSingleObject(events->stop, INFINITE);
  return 0;
}

TEST(ThreadStarts, ASuspendedNewThreadIsStartingUntilItRuns) {
  ASSERT_TRUE(waitForThreadStarts(20000));
  HANDLE thread = CreateThread(nullptr, 0, returnAtOnce, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(anyThreadStarting());
  EXPECT_FALSE(waitForThreadStarts(50));
  ResumeThread(thread);
  EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_TRUE(waitForThreadStarts(20000));
  EXPECT_FALSE(anyThreadStarting());
}

TEST(ThreadStarts, ARunningThreadIsNotStarting) {
  Events events;
  HANDLE thread = CreateThread(nullptr, 0, runUntilStopped, &events, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(events.running, 20000), WAIT_OBJECT_0);
  EXPECT_FALSE(anyThreadStarting());
  SetEvent(events.stop);
  EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

}  // namespace
}  // namespace kavrion::test
