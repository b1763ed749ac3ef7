#pragma once
// Call-stack text for the crash report, one line per frame with module, function
// and line, through the debug-help library (StackWalk64 and the symbol handler).
#include <windows.h>  // HANDLE, CONTEXT
#include <dbghelp.h>  // STACKFRAME64, SYMBOL_INFOW, IMAGEHLP_LINEW64, IMAGEHLP_MODULEW64

#include <cstddef>
#include <cstdint>

#include "kavrion/core/Limits.h"

namespace kavrion::app {

// The symbol search path: the extra path, ".", the current directory, the program's
// folder, the folders named by _NT_SYMBOL_PATH and _NT_ALTERNATE_SYMBOL_PATH, and the
// system folders; each followed by ";". Symbol-server, cache, UNC and URL entries of
// the environment are left out, so nothing is fetched from the network. An entry
// that does not fit in capacity units (terminator included) is left out; the result
// is always terminated. Returns the length.
size_t buildSymbolSearchPath(const wchar_t* extraPath, wchar_t* out, size_t capacity);

// One frame line: "module!function() Line 12\r\n", "module!function()\r\n" or, with
// no function name, "module!0x%016llX\r\n". A line longer than capacity units is cut
// but still ends in "\r\n". Returns the length.
size_t formatFrameLine(wchar_t* out, size_t capacity, const wchar_t* module,
                       const wchar_t* function, bool hasLine, uint32_t line, uint64_t pc);

// Walks one thread's stack for the crash report. Its scratch space lives in the
// object, so a walker in static storage needs little stack (a stack overflow leaves
// almost none). One walk at a time.
class StackWalker {
 public:
  StackWalker() = default;
  StackWalker(const StackWalker&) = delete;
  StackWalker& operator=(const StackWalker&) = delete;

  // Starts over for a new report: the symbols are set up again on the next walk.
  void reset(HANDLE process, DWORD processId, const wchar_t* extraSymbolPath = nullptr);

  // Appends one line per frame of thread's stack, starting at context, to the
  // zero-terminated report of capacity bytes (UTF-8). The first line that does not
  // fit ends the walk. With a null report each line goes to the debugger output.
  void walk(HANDLE thread, const CONTEXT& context, char* report, size_t capacity);

  // The same lines for a list of return addresses, innermost first (a stack that
  // was unwound by other means).
  void describe(const uintptr_t* returnAddresses, size_t count, char* report, size_t capacity);

  // True once symbol tables were loaded for at least one module.
  bool isInitialized() const { return initialized_; }

 private:
  void initOnce();
  bool initSymbols();
  bool startReport(char* report, size_t capacity, size_t& length);
  bool loadModulesFromSnapshot();
  bool loadModulesFromPsapi();
  bool appendFrame(uint64_t pc, uint64_t lookup, char* report, size_t capacity, size_t& length);
  const wchar_t* functionName(uint64_t pc);
  const wchar_t* moduleName(uint64_t pc);
  bool lineNumber(uint64_t pc, uint32_t& line);

  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  const wchar_t* extraSymbolPath_ = nullptr;
  bool triedInit_ = false;
  bool initialized_ = false;

  CONTEXT context_{};
  STACKFRAME64 frame_{};
  union {
    SYMBOL_INFOW info;
    char bytes[sizeof(SYMBOL_INFOW) + limits::kCrashNameLength * sizeof(wchar_t)];
  } symbol_{};
  IMAGEHLP_LINEW64 line_{};
  IMAGEHLP_MODULEW64 module_{};
  wchar_t fullName_[limits::kCrashNameLength]{};
  wchar_t shortName_[limits::kCrashNameLength]{};
  wchar_t frameLine_[limits::kCrashNameLength]{};
  char utf8Line_[limits::kCrashNameLength * 3 + 1]{};
  wchar_t searchPath_[limits::kCrashSymbolPath]{};
  HMODULE modules_[limits::kMaxCrashModules]{};
};

}  // namespace kavrion::app
