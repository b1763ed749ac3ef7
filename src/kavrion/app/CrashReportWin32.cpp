// The unhandled-exception filter and its set-up: the report text, the stack walk
// (from a helper thread after a stack overflow) and the terminate handler that turns
// an uncaught C++ exception into one the filter sees. The symbol handler starts on
// a thread of its own: it takes up to seconds, and only a report needs it.
#include "kavrion/app/CrashReport.h"

#include <windows.h>   // SetUnhandledExceptionFilter, RaiseException, CreateThread
#include <dbghelp.h>   // SymInitializeW, SymCleanup
#include <objbase.h>   // CoInitializeEx
#include <unwind.h>    // _Unwind_Backtrace: the run-time library's own unwind tables

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "kavrion/app/StackWalker.h"
#include "kavrion/core/Limits.h"

namespace kavrion::app {

namespace {

struct CrashHandlerState {
  bool installed = false;
  HANDLE process = nullptr;
  LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
  std::terminate_handler previousTerminate = nullptr;
  bool comInitialized = false;
  HANDLE symbolThread = nullptr;
  DWORD symbolThreadId = 0;
};

CrashHandlerState g_handler;

// Everything the report needs is static: after a stack overflow the faulting thread
// has too little stack left for it.
struct ReportJob {
  uint32_t code = 0;
  bool hasContext = false;
  bool thrownFrames = false;
  HANDLE thread = nullptr;
  CrashCallback callback = nullptr;
};

ReportJob g_job;
CONTEXT g_context;
char g_report[limits::kMaxCrashReport];
StackWalker g_walker;
wchar_t g_installPath[limits::kCrashSymbolPath];
volatile LONG g_reportingThread = 0;
volatile LONG g_helperThread = 0;

// The stack of an uncaught C++ exception, taken by the terminate handler.
// StackWalk64 cannot step through the run-time library's frames without frame
// pointers; the unwind tables that exceptions use can.
uintptr_t g_thrownFrames[limits::kMaxCrashFrames];
size_t g_thrownFrameCount = 0;
DWORD g_thrownThread = 0;
volatile LONG g_terminating = 0;

void appendText(size_t& length, const char* text) {
  const size_t count = std::strlen(text);
  if (count >= sizeof g_report - length) return;
  std::memcpy(g_report + length, text, count + 1);
  length += count;
}

void buildAndDeliverReport() {
  size_t length = 0;
  g_report[0] = 0;
  char head[64];
  std::snprintf(head, sizeof head, "Handled exception 0x%08X",
                static_cast<unsigned>(g_job.code));
  appendText(length, head);
  if (const char* name = exceptionName(g_job.code)) {
    appendText(length, " ( ");
    appendText(length, name);
    appendText(length, " )");
  }
  appendText(length, "\r\n\r\ncall stack:\r\n");
  g_walker.reset(g_handler.process, GetCurrentProcessId());
  if (g_job.thrownFrames) {
    g_walker.describe(g_thrownFrames, g_thrownFrameCount, g_report, sizeof g_report);
  } else if (g_job.hasContext) {
    g_walker.walk(g_job.thread, g_context, g_report, sizeof g_report);
  }
  g_job.callback(g_report);
}

DWORD WINAPI reportThreadMain(LPVOID) {
  buildAndDeliverReport();
  return 0;
}

// The faulting thread waits, so its stack stays as the walk reads it.
bool reportFromHelperThread() {
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0,
                       FALSE, DUPLICATE_SAME_ACCESS)) {
    return false;
  }
  g_job.thread = self;
  DWORD helperId = 0;
  HANDLE helper = CreateThread(nullptr, 0, reportThreadMain, nullptr, CREATE_SUSPENDED, &helperId);
  if (helper == nullptr) {
    CloseHandle(self);
    return false;
  }
  InterlockedExchange(&g_helperThread, static_cast<LONG>(helperId));
  ResumeThread(helper);
  // The callback may wait for the player; the report must not be cut short.
  WaitForSingleObject(helper, INFINITE);
  CloseHandle(helper);
  CloseHandle(self);
  InterlockedExchange(&g_helperThread, 0);
  return true;
}

// One report at a time. A crash inside the report itself goes to the system's
// handling; a second thread crashing meanwhile waits for the process to end.
bool claimReport() {
  const LONG self = static_cast<LONG>(GetCurrentThreadId());
  const LONG owner = InterlockedCompareExchange(&g_reportingThread, self, 0);
  if (owner == 0) return true;
  if (owner == self || g_helperThread == self) return false;
  for (;;) Sleep(INFINITE);
}

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void*) {
  const uintptr_t pc = _Unwind_GetIP(context);
  if (pc == 0 || g_thrownFrameCount >= limits::kMaxCrashFrames) return _URC_END_OF_STACK;
  g_thrownFrames[g_thrownFrameCount++] = pc;
  return _URC_NO_REASON;
}

[[noreturn]] void raiseUncaughtCppException() {
  if (InterlockedExchange(&g_terminating, 1) == 0) {
    g_thrownFrameCount = 0;
    _Unwind_Backtrace(collectFrame, nullptr);
    g_thrownThread = GetCurrentThreadId();
  }
  RaiseException(kUncaughtCppExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  std::abort();
}

DWORD WINAPI symbolThreadMain(LPVOID) {
  SymInitializeW(g_handler.process, g_installPath, TRUE);
  return 0;
}

// dbghelp is single-threaded: a report and the clean-up come after the start.
// A crash on the starting thread itself cannot wait for it.
void waitForSymbolHandler() {
  if (g_handler.symbolThread == nullptr || g_handler.symbolThreadId == GetCurrentThreadId()) {
    return;
  }
  WaitForSingleObject(g_handler.symbolThread, INFINITE);
  CloseHandle(g_handler.symbolThread);
  g_handler.symbolThread = nullptr;
  g_handler.symbolThreadId = 0;
}

}  // namespace

void installCrashHandler() {
  setCrashCallbacks(nullptr, nullptr);
  if (g_handler.installed) return;
  g_handler.installed = true;
  g_handler.process = GetCurrentProcess();
  g_handler.previousFilter = SetUnhandledExceptionFilter(crashFilter);
  g_handler.previousTerminate = std::set_terminate(raiseUncaughtCppException);
  // Line numbers come only when this is set before the first initialisation; a
  // module's symbols load when a report first asks for them, not at start.
  SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS |
                SYMOPT_DEFERRED_LOADS);
  // An explicit path: the default one would take symbol servers from the environment.
  // Built here, so it names the current directory of the start.
  buildSymbolSearchPath(nullptr, g_installPath, limits::kCrashSymbolPath);
  g_handler.symbolThread = CreateThread(nullptr, 0, symbolThreadMain, nullptr, CREATE_SUSPENDED,
                                        &g_handler.symbolThreadId);
  if (g_handler.symbolThread == nullptr) {
    symbolThreadMain(nullptr);
  } else {
    // Behind the start's own work on a busy machine; a report waits for it anyway.
    SetThreadPriority(g_handler.symbolThread, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(g_handler.symbolThread);
  }
  g_handler.comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void uninstallCrashHandler() {
  setCrashCallbacks(nullptr, nullptr);
  if (!g_handler.installed) return;
  g_handler.installed = false;
  if (g_handler.comInitialized) CoUninitialize();
  g_handler.comInitialized = false;
  SetUnhandledExceptionFilter(g_handler.previousFilter);
  std::set_terminate(g_handler.previousTerminate);
  waitForSymbolHandler();
  SymCleanup(g_handler.process);
}

long __stdcall crashFilter(EXCEPTION_POINTERS* pointers) {
  const CrashCallback callback = getCrashCallback();
  if (pointers == nullptr || pointers->ExceptionRecord == nullptr || callback == nullptr) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (!claimReport()) return EXCEPTION_CONTINUE_SEARCH;
  waitForSymbolHandler();
  if (g_handler.process == nullptr) g_handler.process = GetCurrentProcess();
  g_job.code = pointers->ExceptionRecord->ExceptionCode;
  g_job.hasContext = pointers->ContextRecord != nullptr;
  if (g_job.hasContext) g_context = *pointers->ContextRecord;
  g_job.callback = callback;
  g_job.thrownFrames = g_job.code == kUncaughtCppExceptionCode &&
                       g_thrownThread == GetCurrentThreadId() && g_thrownFrameCount > 0;
  if (g_job.code != EXCEPTION_STACK_OVERFLOW || !reportFromHelperThread()) {
    g_job.thread = GetCurrentThread();
    buildAndDeliverReport();
  }
  SymCleanup(g_handler.process);
  InterlockedExchange(&g_reportingThread, 0);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace kavrion::app
