// The crash report's call stack: symbol search path, symbol tables of the loaded
// modules (Tool Help, else PSAPI) and one text line per frame from StackWalk64.
#include "kavrion/app/StackWalker.h"

#include <psapi.h>     // EnumProcessModules, GetModuleInformation, GetModuleFileNameExW
#include <tlhelp32.h>  // CreateToolhelp32Snapshot, Module32FirstW

#include <cstring>
#include <cwchar>

namespace kavrion::app {

namespace {

// Turns a thread's CPU context, or a ready list of return addresses, into call-stack lines
// appended to a UTF-8 report or sent to the debugger. The first walk or describe after a reset
// builds the search path, starts the symbol handler and loads the module tables; later calls reuse
// that outcome, even a failed one. Each address then goes through appendFrame, which looks up
// function, line and module and formats one line. Names, lookup records and text pass through the
// walker's scratch members, so calls on one object must not overlap.
bool isSeparator(wchar_t c) { return c == L'/' || c == L':' || c == L'\\'; }

// Position after the last "/", ":" or "\\" of text[0, count).
size_t afterLastSeparator(const wchar_t* text, size_t count) {
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    if (isSeparator(text[i])) start = i + 1;
  }
  return start;
}

// Appends whole or not at all, keeping room for the terminator.
bool appendWhole(wchar_t* out, size_t capacity, size_t& length, const wchar_t* text,
                 size_t count) {
  // Callers keep length below capacity, so the subtraction cannot wrap. Equality is refused too,
  // because the terminator needs the last unit: with 5 units left, at most 4 are appended.
  if (count >= capacity - length) return false;
  std::wmemmove(out + length, text, count);
  length += count;
  out[length] = 0;
  return true;
}

// Appends as much as fits below limit.
void appendCut(wchar_t* out, size_t limit, size_t& length, const wchar_t* text) {
  while (*text != 0 && length < limit) out[length++] = *text++;
}

// An entry of count units was written at out + length: keep it with ";" or drop it.
bool finishEntry(wchar_t* out, size_t capacity, size_t& length, size_t count) {
  // The 2 stands for ";" and the terminator. Callers pass a count of 0 for a failed or cut system
  // call, and the zero written at the old length then discards whatever that call left there.
  if (count == 0 || count + 2 > capacity - length) {
    out[length] = 0;
    return false;
  }
  length += count;
  out[length++] = L';';
  out[length] = 0;
  return true;
}

// The text need not end at count, so the search is bounded by length. Testing i + n <= count also
// covers a part longer than the text without an unsigned subtraction.
bool contains(const wchar_t* text, size_t count, const wchar_t* part) {
  const size_t n = std::wcslen(part);
  for (size_t i = 0; i + n <= count; ++i) {
    if (std::wmemcmp(text + i, part, n) == 0) return true;
  }
  return false;
}

// Symbol-server and cache entries use "*"; UNC paths and URLs reach the network.
bool isLocalFolder(const wchar_t* entry, size_t count) {
  if (count == 0 || contains(entry, count, L"*") || contains(entry, count, L"://")) {
    return false;
  }
  // Two leading separators mark a network path, in either slash style and mixed. A single one, as
  // in "\symbols", still counts as local.
  return !(count >= 2 && (entry[0] == L'\\' || entry[0] == L'/') &&
           (entry[1] == L'\\' || entry[1] == L'/'));
}

// Keeps the local folders of the ";"-separated value at out + length (count units),
// each followed by ";".
void keepLocalFolders(wchar_t* out, size_t& length, size_t count) {
  const size_t end = length + count;
  // Compacts in place: write is never ahead of start, so kept entries only move left over dropped
  // ones. "srv*x;C:\a" becomes "C:\a;".
  size_t write = length;
  size_t start = length;
  while (start < end) {
    size_t stop = start;
    while (stop < end && out[stop] != L';') ++stop;
    if (isLocalFolder(out + start, stop - start)) {
      std::wmemmove(out + write, out + start, stop - start);
      write += stop - start;
      // For a last entry without its own ";" this can land one past the value, and the terminator
      // after that. "a;b" has 3 units and grows to "a;b;" plus the zero, 5 in all, which is the
      // room the caller must have checked.
      out[write++] = L';';
    }
    start = stop + 1;
  }
  length = write;
  out[length] = 0;
}

void appendEnvironmentFolders(const wchar_t* name, wchar_t* out, size_t capacity,
                              size_t& length) {
  const size_t room = capacity - length;
  const DWORD count = GetEnvironmentVariableW(name, out + length, static_cast<DWORD>(room));
  // Room for one more ";" than the value has separators.
  if (count == 0 || count + 2 > room) {
    out[length] = 0;
    return;
  }
  keepLocalFolders(out, length, count);
}

void appendSystemFolders(wchar_t* out, size_t capacity, size_t& length) {
  const size_t room = capacity - length;
  const DWORD count = GetEnvironmentVariableW(L"SYSTEMROOT", out + length, static_cast<DWORD>(room));
  // finishEntry moves length past the folder, so its start is remembered: the second entry is
  // built by copying the folder from there.
  const size_t start = length;
  if (count == 0 || count >= room || !finishEntry(out, capacity, length, count)) return;
  // The system32 entry takes two appends. If the second fails, going back to here removes the
  // half-written entry but keeps the plain system folder before it.
  const size_t restart = length;
  if (!appendWhole(out, capacity, length, out + start, count) ||
      !appendWhole(out, capacity, length, L"\\system32;", 10)) {
    length = restart;
    out[length] = 0;
  }
}

void appendDecimal(wchar_t* out, size_t limit, size_t& length, uint32_t value) {
  // The largest 32-bit value has 10 digits. They come out lowest first, so 120 is stored as 0, 2,
  // 1 and then written backwards; do-while gives 0 its one digit.
  wchar_t digits[12];
  size_t n = 0;
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0 && length < limit) out[length++] = digits[--n];
}

// Writes from the top four bits down and keeps leading zeros, so 0x401000 becomes 0000000000401000
// unless limit cuts it.
void appendHex16(wchar_t* out, size_t limit, size_t& length, uint64_t value) {
  for (int shift = 60; shift >= 0 && length < limit; shift -= 4) {
    out[length++] = L"0123456789ABCDEF"[(value >> shift) & 0xF];
  }
}

// Memory callback for StackWalk64. It reads through the process handle rather than a pointer, so
// an unreadable stack address fails the call instead of faulting here.
BOOL CALLBACK readMemory(HANDLE process, DWORD64 address, PVOID buffer, DWORD size,
                         LPDWORD bytesRead) {
  SIZE_T read = 0;
  const BOOL ok = ReadProcessMemory(
      process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), buffer, size, &read);
  *bytesRead = static_cast<DWORD>(read);
  return ok;
}

// Zero with the error left at ERROR_SUCCESS means the table was loaded before.
bool loadModule(HANDLE process, const wchar_t* path, const wchar_t* name, DWORD64 base,
                DWORD size) {
  // A known error is planted first, because a zero result is judged by the last error: a stale
  // ERROR_SUCCESS from an earlier call would make a failed load look like success.
  SetLastError(ERROR_MOD_NOT_FOUND);
  const DWORD64 loaded = SymLoadModuleExW(process, nullptr, path, name, base, size, nullptr, 0);
  return loaded != 0 || GetLastError() == ERROR_SUCCESS;
}

}  // namespace

size_t buildSymbolSearchPath(const wchar_t* extraPath, wchar_t* out, size_t capacity) {
  if (capacity == 0) return 0;
  size_t length = 0;
  out[0] = 0;
  if (extraPath != nullptr && *extraPath != 0) {
    // Path and ";" go in together or not at all; a path without its separator would merge with the
    // "." entry that follows.
    const size_t restart = length;
    if (!appendWhole(out, capacity, length, extraPath, std::wcslen(extraPath)) ||
        !appendWhole(out, capacity, length, L";", 1)) {
      length = restart;
      out[length] = 0;
    }
  }
  appendWhole(out, capacity, length, L".;", 2);
  const size_t room = capacity - length;
  const DWORD current = GetCurrentDirectoryW(static_cast<DWORD>(room), out + length);
  // A result of room or more is the size needed, not a length written, so it is passed on as 0 and
  // the entry is dropped.
  finishEntry(out, capacity, length, current < room ? current : 0);
  const DWORD program = GetModuleFileNameW(nullptr, out + length, static_cast<DWORD>(capacity - length));
  // A cut file name is reported with the full buffer size, hence the strict comparison.
  const bool whole = program > 0 && program < capacity - length;
  // For "C:\game\app.exe" this gives 8, the position after the last separator; the entry takes 7
  // units, "C:\game".
  const size_t folder = whole ? afterLastSeparator(out + length, program) : 0;
  finishEntry(out, capacity, length, folder > 0 ? folder - 1 : 0);
  appendEnvironmentFolders(L"_NT_SYMBOL_PATH", out, capacity, length);
  appendEnvironmentFolders(L"_NT_ALTERNATE_SYMBOL_PATH", out, capacity, length);
  appendSystemFolders(out, capacity, length);
  return length;
}

size_t formatFrameLine(wchar_t* out, size_t capacity, const wchar_t* module,
                       const wchar_t* function, bool hasLine, uint32_t line, uint64_t pc) {
  if (capacity < 3) {
    if (capacity > 0) out[0] = 0;
    return 0;
  }
  // Three units are held back for "\r\n" and the terminator, so the line end fits however long the
  // names are. A capacity of 3 gives just "\r\n".
  const size_t limit = capacity - 3;
  size_t length = 0;
  appendCut(out, limit, length, module != nullptr ? module : L"");
  appendCut(out, limit, length, L"!");
  // Without a function name the raw address is printed, so the frame can still be resolved later
  // from the module and its symbols.
  if (function != nullptr && *function != 0) {
    appendCut(out, limit, length, function);
    appendCut(out, limit, length, L"()");
    if (hasLine) {
      appendCut(out, limit, length, L" Line ");
      appendDecimal(out, limit, length, line);
    }
  } else {
    appendCut(out, limit, length, L"0x");
    appendHex16(out, limit, length, pc);
  }
  out[length++] = L'\r';
  out[length++] = L'\n';
  out[length] = 0;
  return length;
}

// Stores the extra path as a pointer only; the string must stay alive until the next walk or
// describe, which is when it is read.
void StackWalker::reset(HANDLE process, DWORD processId, const wchar_t* extraSymbolPath) {
  process_ = process;
  processId_ = processId;
  extraSymbolPath_ = extraSymbolPath;
  triedInit_ = false;
  initialized_ = false;
}

bool StackWalker::initSymbols() {
  buildSymbolSearchPath(extraSymbolPath_, searchPath_, limits::kCrashSymbolPath);
  // Line numbers come only when this is set before the symbol handler starts.
  SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS |
                SYMOPT_DEFERRED_LOADS);
  // TRUE asks the handler to enumerate the process's modules itself, so the explicit loads below
  // may find tables already present; loadModule counts those as loaded.
  SymInitializeW(process_, searchPath_, TRUE);
  // A handler started earlier keeps its own path through the call above.
  SymSetSearchPathW(process_, searchPath_);
  // PSAPI is tried only if the snapshot yielded no module at all; one loaded module is enough to
  // skip it.
  return loadModulesFromSnapshot() || loadModulesFromPsapi();
}

bool StackWalker::loadModulesFromSnapshot() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId_);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool loaded = false;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    const DWORD64 base = reinterpret_cast<uintptr_t>(entry.modBaseAddr);
    if (loadModule(process_, entry.szExePath, entry.szModule, base, entry.modBaseSize)) {
      loaded = true;
    }
  }
  CloseHandle(snapshot);
  return loaded;
}

bool StackWalker::loadModulesFromPsapi() {
  DWORD needed = 0;
  if (!EnumProcessModules(process_, modules_, sizeof modules_, &needed)) return false;
  DWORD count = needed / sizeof(HMODULE);
  // needed describes all modules of the process and can exceed the array, of which only the part
  // that fits was filled.
  if (count > limits::kMaxCrashModules) count = limits::kMaxCrashModules;
  bool loaded = false;
  for (DWORD i = 0; i < count; ++i) {
    MODULEINFO info{};
    if (!GetModuleInformation(process_, modules_[i], &info, sizeof info)) continue;
    // The name buffers reuse the frame scratch: no frame is being written yet.
    fullName_[0] = shortName_[0] = 0;
    GetModuleFileNameExW(process_, modules_[i], fullName_, limits::kMaxPath);
    GetModuleBaseNameW(process_, modules_[i], shortName_, limits::kMaxPath);
    const DWORD64 base = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
    if (loadModule(process_, fullName_, shortName_, base, info.SizeOfImage)) loaded = true;
  }
  return loaded;
}

void StackWalker::initOnce() {
  if (triedInit_) return;
  // Set before the attempt, so a failure is not retried for each report; only reset allows another
  // try.
  triedInit_ = true;
  initialized_ = initSymbols();
}

// Finds where to append. A null report is valid and means debugger output; a zero capacity stops
// the caller. Text without a terminator inside capacity is cut at the last byte.
bool StackWalker::startReport(char* report, size_t capacity, size_t& length) {
  length = 0;
  if (report == nullptr) return true;
  if (capacity == 0) return false;
  length = strnlen(report, capacity - 1);
  report[length] = 0;
  return true;
}

void StackWalker::walk(HANDLE thread, const CONTEXT& context, char* report, size_t capacity) {
  initOnce();
  size_t length = 0;
  if (!startReport(report, capacity, length)) return;
  // StackWalk64 updates the context as it unwinds, so it works on a copy and the caller's stays
  // intact. The registers used here are those of 32-bit x86, matching the machine type passed
  // below.
  context_ = context;
  frame_ = STACKFRAME64{};
  frame_.AddrPC.Offset = context_.Eip;
  frame_.AddrPC.Mode = AddrModeFlat;
  frame_.AddrFrame.Offset = context_.Ebp;
  frame_.AddrFrame.Mode = AddrModeFlat;
  frame_.AddrStack.Offset = context_.Esp;
  frame_.AddrStack.Mode = AddrModeFlat;
  DWORD64 previousStack = 0;
  // A corrupt stack can chain frames in a circle: the count bounds the walk.
  for (uint32_t n = 0; n < limits::kMaxCrashFrames; ++n) {
    if (!StackWalk64(IMAGE_FILE_MACHINE_I386, process_, thread, &frame_, &context_, readMemory,
                     SymFunctionTableAccess64, SymGetModuleBase64, nullptr)) {
      break;
    }
    const DWORD64 pc = frame_.AddrPC.Offset;
    // A recursive frame returns to its own call site, so a PC equal to the return
    // address is no sign of a loop; a frame that did not move up the stack is.
    if (n > 0 && frame_.AddrStack.Offset <= previousStack) break;
    previousStack = frame_.AddrStack.Offset;
    // Past the first frame the PC is a return address, which can already lie in the
    // next function or line: the call itself is one byte before it.
    if (pc != 0 && !appendFrame(pc, n == 0 ? pc : pc - 1, report, capacity, length)) break;
    if (frame_.AddrReturn.Offset == 0) break;
  }
}

// Unlike in walk, the first entry is a return address too, so one byte is taken off for each
// lookup. Zero entries are skipped and do not end the list.
void StackWalker::describe(const uintptr_t* returnAddresses, size_t count, char* report,
                           size_t capacity) {
  initOnce();
  size_t length = 0;
  if (!startReport(report, capacity, length)) return;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t pc = returnAddresses[i];
    if (pc != 0 && !appendFrame(pc, pc - 1, report, capacity, length)) break;
  }
}

// The two addresses differ on purpose: lookup finds the names, pc is what gets printed. For a
// return address of 0x401005 the names come from 0x401004, while a nameless frame shows 0x401005.
bool StackWalker::appendFrame(uint64_t pc, uint64_t lookup, char* report, size_t capacity,
                              size_t& length) {
  uint32_t line = 0;
  const wchar_t* function = functionName(lookup);
  const bool hasLine = lineNumber(lookup, line);
  const size_t units = formatFrameLine(frameLine_, limits::kCrashNameLength, moduleName(lookup),
                                       function, hasLine, line, pc);
  if (report == nullptr) {
    OutputDebugStringW(frameLine_);
    return true;
  }
  // utf8Line_ has three bytes per unit of frameLine_, the most one UTF-16 unit needs in UTF-8, so
  // a full line converts without being cut.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, frameLine_, static_cast<int>(units),
                                        utf8Line_, sizeof utf8Line_ - 1, nullptr, nullptr);
  // Equality fails because the terminator needs a byte. The report is untouched at this point, so
  // it ends with the last complete line.
  if (bytes <= 0 || static_cast<size_t>(bytes) >= capacity - length) return false;
  std::memcpy(report + length, utf8Line_, static_cast<size_t>(bytes));
  length += static_cast<size_t>(bytes);
  report[length] = 0;
  return true;
}

// Returns a pointer into the walker's scratch members, valid until the next lookup. Prefers the
// full undecorated name, then the short one, then the raw symbol; null makes the line show the
// address.
const wchar_t* StackWalker::functionName(uint64_t pc) {
  std::memset(&symbol_, 0, sizeof symbol_);
  symbol_.info.SizeOfStruct = sizeof(SYMBOL_INFOW);
  symbol_.info.MaxNameLen = limits::kCrashNameLength;
  DWORD64 displacement = 0;
  if (!SymFromAddrW(process_, pc, &displacement, &symbol_.info)) return nullptr;
  wchar_t* raw = reinterpret_cast<wchar_t*>(symbol_.bytes + offsetof(SYMBOL_INFOW, Name));
  // Index kCrashNameLength is still inside the union: SYMBOL_INFOW already contains one name
  // character, and bytes adds kCrashNameLength more.
  raw[limits::kCrashNameLength] = 0;
  fullName_[0] = shortName_[0] = 0;
  if (!UnDecorateSymbolNameW(raw, fullName_, limits::kCrashNameLength, 0)) fullName_[0] = 0;
  if (!UnDecorateSymbolNameW(raw, shortName_, limits::kCrashNameLength, UNDNAME_NAME_ONLY)) {
    shortName_[0] = 0;
  }
  if (fullName_[0] != 0) return fullName_;
  if (shortName_[0] != 0) return shortName_;
  return raw[0] != 0 ? raw : nullptr;
}

bool StackWalker::lineNumber(uint64_t pc, uint32_t& line) {
  line_ = IMAGEHLP_LINEW64{};
  line_.SizeOfStruct = sizeof line_;
  DWORD displacement = 0;
  if (!SymGetLineFromAddrW64(process_, pc, &displacement, &line_)) return false;
  line = line_.LineNumber;
  return true;
}

const wchar_t* StackWalker::moduleName(uint64_t pc) {
  module_ = IMAGEHLP_MODULEW64{};
  module_.SizeOfStruct = sizeof module_;
  if (!SymGetModuleInfoW64(process_, pc, &module_)) return L"";
  const size_t count = wcsnlen(module_.ImageName, sizeof module_.ImageName / sizeof(wchar_t));
  // No terminator was found within the array, so the name is not usable as a string and is treated
  // as unknown.
  if (count == sizeof module_.ImageName / sizeof(wchar_t)) return L"";
  return module_.ImageName + afterLastSeparator(module_.ImageName, count);
}

}  // namespace kavrion::app
