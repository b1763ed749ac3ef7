// The crash report: real crashes in a child program, the filter called in-process,
// the frame-line forms and the symbol search path.
#include <windows.h>  // CreateProcessW, RtlCaptureContext, SetEnvironmentVariableW

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "kavrion/app/CrashReport.h"
#include "kavrion/app/StackWalker.h"
#include "kavrion/core/Limits.h"

namespace {

using kavrion::app::crashFilter;

// Checks crash reports from outside and inside the process. runProbe starts the probe program,
// waits for it and returns its exit code with the report it left on disk, which the
// CrashReportProbe tests match against kProbeCases. filterFromHere calls crashFilter directly, and
// captureReport keeps the text in globals for the test to read. The remaining tests feed small
// tables of inputs to the name lookup, the frame-line formatter and the symbol path builder, and
// those that write to a buffer also check its bounds.
constexpr DWORD kProbeTimeoutMs = 40000;  // three runs stay inside the test timeout

std::string readFile(const std::string& path) {
  // Binary mode keeps the CR LF pairs that the tests match. A file that can't be opened gives an
  // empty string, so a probe that wrote nothing shows up as an empty report.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each char becomes one wchar_t with no code page conversion, which is right for ASCII text.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// When the process can't be started, the defaults stay: finished is false, so the same assertion
// catches a failed start and a hang.
struct ProbeRun {
  bool finished = false;
  DWORD exitCode = 0;
  std::string report;
};

ProbeRun runProbe(const char* kind) {
  const std::string reportPath = std::string("crash_report_") + kind + ".txt";
  // A report left by an earlier run would otherwise pass for the output of a probe that wrote
  // nothing.
  DeleteFileA(reportPath.c_str());
  std::wstring commandLine =
      L"\"" + widen(KAVRION_CRASH_PROBE) + L"\" " + widen(kind) + L" \"" + widen(reportPath) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ProbeRun run;
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant. With no application name given, the program is taken from the first quoted part.
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
    return run;
  }
  run.finished = WaitForSingleObject(process.hProcess, kProbeTimeoutMs) == WAIT_OBJECT_0;
  // A probe that hangs is ended here, so that it doesn't outlive the test; finished stays false
  // and tells the caller.
  if (!run.finished) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.report = readFile(reportPath);
  return run;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search moves on by one character, so overlapping matches count too: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Every frame line has one of the three forms.
void expectFrameLines(const std::string& report) {
  const std::string marker = "call stack:\r\n";
  const size_t start = report.find(marker);
  // A fatal assertion leaves only this helper; the calling test goes on with its next check.
  ASSERT_NE(start, std::string::npos);
  // After the module and '!' comes either a name with "()" and an optional " Line n", or "0x" with
  // exactly 16 uppercase hex digits, as in ntdll.dll!0x000000007C90E4F4. The line end is part of
  // the form.
  const std::regex form("[^!\r\n]*!([^\r\n]*\\(\\)( Line [0-9]+)?|0x[0-9A-F]{16})\r\n");
  size_t lines = 0;
  for (size_t at = start + marker.size(); at < report.size(); ++lines) {
    const size_t end = report.find("\r\n", at);
    // The last line must be whole as well: a report cut in the middle of a line has no CR LF left
    // to find and fails here.
    ASSERT_NE(end, std::string::npos) << report.substr(at);
    const std::string line = report.substr(at, end + 2 - at);
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    at = end + 2;
  }
  // Without this, a report that ends right after the marker would pass, since the loop would not
  // run once.
  EXPECT_GT(lines, 0u);
}

struct ProbeCase {
  const char* kind;
  uint32_t code;
  const char* head;
  const char* function;
  size_t minimumFrames;  // lines naming the function
};

// The out-of-range row expects no name in parentheses, because exceptionName has none for the code
// that stands for an uncaught C++ exception. The stack overflow row asks for 20 mentions of its
// function, which takes a walk through many levels of the recursion.
const ProbeCase kProbeCases[] = {
    {"access-violation", 0xC0000005,
     "Handled exception 0xC0000005 ( access violation )\r\n\r\ncall stack:\r\n",
     "crashByAccessViolation", 1},
    {"out-of-range", kavrion::app::kUncaughtCppExceptionCode,
     "Handled exception 0xE04B5843\r\n\r\ncall stack:\r\n",
     "crashByOutOfRange", 1},
    {"stack-overflow", 0xC00000FD, "Handled exception 0xC00000FD ( stack overflow )\r\n\r\ncall stack:\r\n",
     "crashByStackOverflow", 20},
};

TEST(CrashReportProbe, EachCrashReachesTheCallbackWithItsFunctionAndEndsTheProcess) {
  for (const ProbeCase& probe : kProbeCases) {
    SCOPED_TRACE(probe.kind);
    const ProbeRun run = runProbe(probe.kind);
    // This ends the whole test, so the kinds after a hung one are not run.
    ASSERT_TRUE(run.finished) << "the probe hung";
    // The filter ends the process with the exception code (Wine keeps its low byte).
    EXPECT_EQ(run.exitCode & 0xFF, probe.code & 0xFF) << std::hex << run.exitCode;
    EXPECT_EQ(run.report.compare(0, std::strlen(probe.head), probe.head), 0) << run.report;
    // module!function() Line n, the crashing function as a frame of the probe
    const std::regex frame(std::string("kavrion_crash_probe\\.exe![^\r\n]*") + probe.function +
                           "[^\r\n]*\\(\\) Line [0-9]+\r\n");
    // The pattern demands a line number, so an address alone is not enough: the walker must have
    // found the probe's symbols.
    EXPECT_TRUE(std::regex_search(run.report, frame)) << run.report;
    EXPECT_GE(countOf(run.report, probe.function), probe.minimumFrames) << run.report;
    EXPECT_LT(run.report.size(), kavrion::limits::kMaxCrashReport);
    expectFrameLines(run.report);
  }
}

TEST(CrashReportProbe, DeepRecursionFillsTheReportToItsBound) {
  const ProbeRun run = runProbe("stack-overflow");
  ASSERT_TRUE(run.finished);
  EXPECT_LT(run.report.size(), kavrion::limits::kMaxCrashReport);
  // The recursion has more frames than the report can hold, so the text must stop less than 200
  // bytes below the bound. A much shorter report would mean that the walk ended early.
  EXPECT_GT(run.report.size(), kavrion::limits::kMaxCrashReport - 200) << run.report;
}

std::string g_captured;
int g_calls = 0;

void captureReport(const char* report) {
  g_captured = report;
  ++g_calls;
}

// The filter called as the system would, from a captured context; Wine captures the
// context of this function's caller, the test body.
__attribute__((noinline)) long filterFromHere(DWORD code, bool withCallback) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  // Only the code is filled in. No exception is raised, so the filter has to manage with a zero
  // address and no parameters.
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  EXCEPTION_POINTERS pointers{&record, &context};
  // Installing clears the callbacks, so the order of these two calls matters.
  kavrion::app::installCrashHandler();
  kavrion::app::setCrashCallbacks(nullptr, withCallback ? captureReport : nullptr);
  // Called directly, the filter just returns its verdict and the test goes on. When the system
  // calls it as the top-level filter, EXCEPTION_EXECUTE_HANDLER ends the process.
  const long result = crashFilter(&pointers);
  kavrion::app::uninstallCrashHandler();
  return result;
}

TEST(CrashFilter, WritesCodeNameAndTheCallersFrames) {
  struct Case {
    DWORD code;
    const char* head;
  };
  const Case cases[] = {
      {0xE06D7363, "Handled exception 0xE06D7363\r\n\r\ncall stack:\r\n"},
      {0xC0000094, "Handled exception 0xC0000094 ( integer divide by zero )\r\n\r\ncall stack:\r\n"},
      // walked from the helper thread
      {0xC00000FD, "Handled exception 0xC00000FD ( stack overflow )\r\n\r\ncall stack:\r\n"},
      {0x80000003, "Handled exception 0x80000003 ( breakpoint )\r\n\r\ncall stack:\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    // Both globals are reset for each case, so the text or count of the case before can't satisfy
    // the checks.
    g_captured.clear();
    g_calls = 0;
    EXPECT_EQ(filterFromHere(c.code, true), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_captured.compare(0, std::strlen(c.head), c.head), 0) << g_captured;
    // GoogleTest builds the class name from the suite and test names, so renaming this test means
    // changing the string. The frame must also turn up in the stack overflow case, where another
    // thread does the walk.
    EXPECT_NE(g_captured.find("kavrion_app_crash_tests.exe!"
                              "CrashFilter_WritesCodeNameAndTheCallersFrames_Test::TestBody() Line "),
              std::string::npos)
        << g_captured;
  }
}

TEST(CrashFilter, LeavesTheExceptionToOthersWithoutRecordOrCallback) {
  g_calls = 0;
  EXPECT_EQ(filterFromHere(0xC0000005, false), EXCEPTION_CONTINUE_SEARCH);
  kavrion::app::installCrashHandler();
  kavrion::app::setCrashCallbacks(nullptr, captureReport);
  // The handler and callback are in place here, so only the missing record can make the filter
  // pass the exception on.
  EXCEPTION_POINTERS empty{nullptr, nullptr};
  EXPECT_EQ(crashFilter(&empty), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(crashFilter(nullptr), EXCEPTION_CONTINUE_SEARCH);
  kavrion::app::uninstallCrashHandler();
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(kavrion::app::getCrashCallback(), nullptr);
}

TEST(CrashFilter, InstallingClearsTheCallbacks) {
  // Both callbacks start out set, so the nulls checked below can only come from the install call.
  kavrion::app::setCrashCallbacks([](const char*) { return true; }, captureReport);
  kavrion::app::installCrashHandler();
  EXPECT_EQ(kavrion::app::getAssertCallback(), nullptr);
  EXPECT_EQ(kavrion::app::getCrashCallback(), nullptr);
  kavrion::app::uninstallCrashHandler();
}

TEST(ExceptionNames, KnownCodesHaveTheirNamesOthersNone) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  const Case cases[] = {
      {0xC0000005, "access violation"},       {0xC000008C, "array bounds exceeded"},
      {0x80000002, "datatype misalignment"},  {0xC0000093, "float underflow"},
      {0xC0000006, "in page error"},          {0xC0000025, "noncontinuable exception"},
      {0x80000004, "single step"},            {0xC00000FD, "stack overflow"},
      {0xE04B5843, nullptr},                  {0xE06D7363, nullptr},
      {0, nullptr},                           {0xC0000097, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = kavrion::app::exceptionName(c.code);
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr) << std::hex << c.code;
    } else {
      ASSERT_NE(name, nullptr) << std::hex << c.code;
      EXPECT_STREQ(name, c.name);
    }
  }
}

TEST(FrameLine, ThreeFormsAndACutThatKeepsTheLineEnd) {
  struct Case {
    const wchar_t* module;
    const wchar_t* function;
    bool hasLine;
    uint32_t line;
    uint64_t pc;
    size_t capacity;
    const wchar_t* expected;
  };
  // A null or empty function name selects the address form, even when a line number is given, and
  // the address is padded to 16 digits. In the last row, "game.exe!" takes 9 characters, CR LF 2
  // and the terminator 1, which fills the capacity of 12 and leaves no room for the name.
  const Case cases[] = {
      {L"game.exe", L"orvu::Level::update", true, 42, 0x401000, 1024,
       L"game.exe!orvu::Level::update() Line 42\r\n"},
      {L"game.exe", L"update", false, 0, 0x401000, 1024, L"game.exe!update()\r\n"},
      {L"ntdll.dll", nullptr, false, 0, 0x7C90E4F4, 1024, L"ntdll.dll!0x000000007C90E4F4\r\n"},
      {L"ntdll.dll", L"", true, 7, 0xABCDEF0123456789ull, 1024,
       L"ntdll.dll!0xABCDEF0123456789\r\n"},
      {L"", nullptr, false, 0, 0x10, 1024, L"!0x0000000000000010\r\n"},
      {L"game.exe", L"update", true, 4294967295u, 0, 1024, L"game.exe!update() Line 4294967295\r\n"},
      {L"game.exe", L"update", true, 42, 0, 12, L"game.exe!\r\n"},
  };
  for (const Case& c : cases) {
    wchar_t out[1024];
    const size_t length =
        kavrion::app::formatFrameLine(out, c.capacity, c.module, c.function, c.hasLine, c.line, c.pc);
    EXPECT_EQ(std::wstring(out), c.expected);
    EXPECT_EQ(length, std::wcslen(c.expected));
  }
}

TEST(FrameLine, AVeryLongNameIsCutToTheLineCapacity) {
  const std::wstring name(3000, L'x');
  wchar_t out[kavrion::limits::kCrashNameLength + 1];
  // A guard just past the capacity passed below; it must still be there afterwards.
  out[kavrion::limits::kCrashNameLength] = L'#';
  const size_t length = kavrion::app::formatFrameLine(out, kavrion::limits::kCrashNameLength,
                                                      L"game.exe", name.c_str(), true, 1, 0);
  // The cut line uses the whole capacity except for the terminator, and the line end replaces the
  // last characters that would have fitted.
  EXPECT_EQ(length, kavrion::limits::kCrashNameLength - 1);
  EXPECT_EQ(std::wstring(out + length - 2), L"\r\n");
  EXPECT_EQ(out[kavrion::limits::kCrashNameLength], L'#');
}

// Gives each test control of the two symbol path variables and deletes them afterwards, as they
// belong to the process and would reach later tests. build surrounds the call with the checks that
// hold for any capacity.
class SymbolPath : public ::testing::Test {
 protected:
  void TearDown() override {
    SetEnvironmentVariableW(L"_NT_SYMBOL_PATH", nullptr);
    SetEnvironmentVariableW(L"_NT_ALTERNATE_SYMBOL_PATH", nullptr);
  }
  static std::wstring build(const wchar_t* extra, size_t capacity) {
    // The eight extra '#' lie beyond the capacity given to the builder and show any write past it.
    std::wstring out(capacity + 8, L'#');
    const size_t length = kavrion::app::buildSymbolSearchPath(extra, &out[0], capacity);
    EXPECT_LT(length, capacity);
    EXPECT_EQ(out[length], L'\0');
    EXPECT_EQ(out.substr(capacity), std::wstring(8, L'#')) << "written past the end";
    // Copying from c_str ends at the terminator and drops the filler behind it.
    return std::wstring(out.c_str());
  }
};

TEST_F(SymbolPath, LocalFoldersOnlyNoSymbolServer) {
  // Of the first variable only C:\syms and D:\more may stay; entries with '*', the network share
  // and the empty entry are dropped. The second keeps only E:\alt.
  SetEnvironmentVariableW(
      L"_NT_SYMBOL_PATH",
      L"C:\\syms;SRV*C:\\cache*https://symbols.example.com;\\\\server\\share;cache*D:\\c;;D:\\more");
  SetEnvironmentVariableW(L"_NT_ALTERNATE_SYMBOL_PATH", L"symsrv*symsrv.dll*x;E:\\alt;http://x/y");
  const std::wstring path = build(L"Z:\\extra", kavrion::limits::kCrashSymbolPath);
  // The caller's extra folder comes first, then the current folder.
  EXPECT_EQ(path.rfind(L"Z:\\extra;.;", 0), 0u) << std::string(path.begin(), path.end());
  EXPECT_NE(path.find(L";C:\\syms;D:\\more;E:\\alt;"), std::wstring::npos);
  for (const wchar_t* network : {L"*", L"SRV", L"http", L"\\\\server", L"cache", L"symsrv"}) {
    EXPECT_EQ(path.find(network), std::wstring::npos) << std::string(path.begin(), path.end());
  }
  wchar_t root[MAX_PATH];
  if (GetEnvironmentVariableW(L"SYSTEMROOT", root, MAX_PATH) > 0) {
    const std::wstring system = std::wstring(root) + L";" + root + L"\\system32;";
    // The system folders close the path, each with its ';'.
    EXPECT_EQ(path.substr(path.size() - system.size()), system);
  }
}

TEST_F(SymbolPath, LongEnvironmentValuesNeverOverflow) {
  const std::wstring huge = L"C:\\" + std::wstring(6000, L'a');
  const std::wstring large = L"D:\\" + std::wstring(3000, L'b');
  SetEnvironmentVariableW(L"_NT_SYMBOL_PATH", large.c_str());
  SetEnvironmentVariableW(L"_NT_ALTERNATE_SYMBOL_PATH", huge.c_str());
  // Capacity 1 holds just the terminator, 2 is too small for ".;" with its terminator, and 3 fits
  // it exactly. The D: folder has 3003 characters, so with ';' and the terminator it needs 3005,
  // one more than 3004.
  for (size_t capacity : {size_t{1}, size_t{2}, size_t{3}, size_t{40}, size_t{3004},
                          size_t{kavrion::limits::kCrashSymbolPath}}) {
    SCOPED_TRACE(capacity);
    const std::wstring path = build(huge.c_str(), capacity);
    // A folder that doesn't fit is left out whole. A cut one would leave a run of 'a' here, or a
    // path that doesn't end in ';'.
    EXPECT_EQ(path.find(L"aaaaaaaa"), std::wstring::npos);
    if (!path.empty()) {
      EXPECT_EQ(path.back(), L';');
    }
  }
  // A null extra folder is allowed, and the oversized second variable must not cost the first one
  // its place.
  EXPECT_NE(build(nullptr, kavrion::limits::kCrashSymbolPath).find(large + L";"),
            std::wstring::npos);
}

}  // namespace
