// Crashes on purpose for the crash-report tests:
//   kavrion_crash_probe access-violation|out-of-range|stack-overflow <report file>
// The crash callback writes the report to the file; the filter then ends the process.
#include <windows.h>  // CreateFileW, WriteFile

#include <cstring>
#include <cwchar>
#include <vector>

#include "kavrion/app/CrashReport.h"

namespace {

// Turns the first command-line word into one real crash: wmain stores the report path, installs
// the handler and its callback, then calls the matching crash function. The path must be set
// before the crash, because writeReport receives only the report text and finds its file through
// this global. If wmain itself returns 2, nothing has crashed: the argument count or the kind was
// wrong.
const wchar_t* g_reportPath = nullptr;
volatile int* volatile g_nowhere = nullptr;
volatile bool g_deeper = true;

void writeReport(const char* report) {
  HANDLE file = CreateFileW(g_reportPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, report, static_cast<DWORD>(std::strlen(report)), &written, nullptr);
  CloseHandle(file);
}

__attribute__((noinline)) void crashByAccessViolation() { *g_nowhere = 1; }

__attribute__((noinline)) int crashByOutOfRange() {
  std::vector<int> values(3, 1);
  volatile size_t index = 7;
  return values.at(index);
}

__attribute__((noinline)) int crashByStackOverflow(int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  const int below = g_deeper ? crashByStackOverflow(depth + 1) : 0;
  // Reading pad after the call keeps the call out of tail position, so each level holds its own
  // frame of at least 512 bytes.
  return below + pad[0];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  g_reportPath = argv[2];
  kavrion::app::installCrashHandler();
  // This has to follow installCrashHandler, which clears both callbacks.
  kavrion::app::setCrashCallbacks(nullptr, writeReport);
  int result = 0;
  if (std::wcscmp(argv[1], L"access-violation") == 0) {
    crashByAccessViolation();
  } else if (std::wcscmp(argv[1], L"out-of-range") == 0) {
    result = crashByOutOfRange();
  } else if (std::wcscmp(argv[1], L"stack-overflow") == 0) {
    result = crashByStackOverflow(0);
  } else {
    result = 2;
  }
  kavrion::app::uninstallCrashHandler();
  return result;
}
