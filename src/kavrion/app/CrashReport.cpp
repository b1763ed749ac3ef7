// The crash report's portable half: the registered callbacks and the table of
// exception names.
#include "kavrion/app/CrashReport.h"

#include <iterator>

namespace kavrion::app {

namespace {

struct ExceptionName {
  uint32_t code;
  const char* name;
};

// The codes are written as numbers, so the table needs no Windows header.
constexpr ExceptionName kExceptionNames[] = {
    {0xC0000005, "access violation"},
    {0xC000008C, "array bounds exceeded"},
    {0x80000003, "breakpoint"},
    {0x80000002, "datatype misalignment"},
    {0xC000008D, "float denormal operand"},
    {0xC000008E, "float divide by zero"},
    {0xC000008F, "float inexact result"},
    {0xC0000090, "float invalid operation"},
    {0xC0000091, "float overflow"},
    {0xC0000092, "float stack check"},
    {0xC0000093, "float underflow"},
    {0xC000001D, "illegal instruction"},
    {0xC0000006, "in page error"},
    {0xC0000094, "integer divide by zero"},
    {0xC0000095, "integer overflow"},
    {0xC0000026, "invalid disposition"},
    {0xC0000025, "noncontinuable exception"},
    {0xC0000096, "privileged instruction"},
    {0x80000004, "single step"},
    {0xC00000FD, "stack overflow"},
};

// Plain globals without a lock: crashFilter reads g_crashCallback on whichever thread crashed.
AssertCallback g_assertCallback = nullptr;
CrashCallback g_crashCallback = nullptr;

}  // namespace

// Replaces both callbacks together, so a caller that wants to change one must pass the other
// again.
void setCrashCallbacks(AssertCallback assertCallback, CrashCallback crashCallback) {
  g_assertCallback = assertCallback;
  g_crashCallback = crashCallback;
}

AssertCallback getAssertCallback() { return g_assertCallback; }

CrashCallback getCrashCallback() { return g_crashCallback; }

// Searches the table from the top: 0xC0000094 gives "integer divide by zero", while 0xE04B5843
// matches no entry and gives null, so the report omits the parentheses. The result is a string
// literal that callers must not free, and nothing is allocated, which suits a crashing thread.
const char* exceptionName(uint32_t code) {
  for (const ExceptionName& entry : kExceptionNames) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

}  // namespace kavrion::app
