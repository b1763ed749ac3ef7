// kavrion::os on Win32: OS version probe, UI language, account name, system
// libraries, the shell and the processor description. Folders and file operations
// are in OsFoldersWin32.cpp.
#include "kavrion/os/Os.h"

#include <windows.h>   // VerifyVersionInfoW, tokens, GetLogicalProcessorInformation
#include <shellapi.h>  // ShellExecuteExW

#include <cpuid.h>
#include <cwctype>
#include <map>
#include <memory>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// Probes the OS version, the UI language, the account and the processor through system calls, and
// keeps all but the account name in file-level variables that the getters return. init probes the
// version before it asks for the language, because computeLanguage chooses its system function by
// g_version.major. Functions that may be absent are fetched through dynamicLibraryFunction, which
// keeps the libraries it loads in g_libraries until shutdown deletes the map. The processor values
// stay 0 until logProcessorDescription has run.
OsVersion g_version;
// An empty string means not computed yet; getSystemLanguage fills it on first use.
char g_language[4] = "";
// Owns the loaded libraries. It is null before the first use and again after shutdown, and both
// init and dynamicLibraryFunction create it when needed.
std::map<String, std::unique_ptr<DynamicLibrary>>* g_libraries = nullptr;
uint32_t g_processorFeatures = 0;
uint32_t g_processorCount = 0;

// One VerifyVersionInfoW test: every field in mask must be at least the probe's,
// except the product type, which must be equal.
bool versionPasses(const OSVERSIONINFOEXW& probe, DWORD mask) {
  DWORDLONG conditions = 0;
  const DWORD fields[] = {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR,
                          VER_BUILDNUMBER};
  for (DWORD field : fields) {
    if (mask & field) conditions = VerSetConditionMask(conditions, field, VER_GREATER_EQUAL);
  }
  if (mask & VER_PRODUCT_TYPE) {
    conditions = VerSetConditionMask(conditions, VER_PRODUCT_TYPE, VER_EQUAL);
  }
  // The system call takes a non-const pointer, so it gets a copy and the caller's probe stays
  // constant.
  OSVERSIONINFOEXW copy = probe;
  return VerifyVersionInfoW(&copy, mask, conditions) != FALSE;
}

// Counts the candidates 1, 2, ... that the OS reaches for one field, leaving the
// field at the last one reached.
template <typename Field>
uint32_t countPassing(OSVERSIONINFOEXW& probe, DWORD mask, Field& field) {
  // field must be a member of probe, because setting it is what changes the next test. On a system
  // with major version 6, candidates 1 to 6 pass and 7 fails, so the result is 6. Zero is returned
  // when even 1 fails, and the search ends at 999.
  uint32_t passed = 0;
  for (uint32_t candidate = 1; candidate < 1000; ++candidate) {
    field = static_cast<Field>(candidate);
    if (!versionPasses(probe, mask)) break;
    passed = candidate;
  }
  // The failed candidate is replaced by the last one that passed, since the following probes test
  // this field again.
  field = static_cast<Field>(passed);
  return passed;
}

// The largest build number the OS reaches, by bisection.
DWORD probeBuild(OSVERSIONINFOEXW& probe, DWORD mask) {
  // low is the best value that passed and high the upper bound still in question. The top value is
  // tried first; if it passes, the loop ends at once. For build 7601 the bounds close in until low
  // is 7601 and high is 7602. Their sum stays below 2^32, so the midpoint does not overflow.
  DWORD low = 0, high = 2147483647, candidate = high;
  for (;;) {
    probe.dwBuildNumber = candidate;
    if (versionPasses(probe, mask)) {
      low = candidate;
    } else {
      high = candidate;
    }
    if (high <= low + 1) break;
    candidate = (low + high) >> 1;
  }
  probe.dwBuildNumber = low;
  return low;
}

void probeVersion() {
  OSVERSIONINFOEXW probe = {};
  // The system rejects the structure unless its size is set.
  probe.dwOSVersionInfoSize = sizeof probe;
  DWORD mask = VER_MAJORVERSION;
  // The fields are probed from the most significant down, each with the earlier ones held at the
  // system's own values. The system compares them in that order and lets a higher major version
  // pass whatever the minor one is, so a minor probe means something only once the major version
  // matches exactly.
  g_version.major = countPassing(probe, mask, probe.dwMajorVersion);
  mask |= VER_MINORVERSION;
  g_version.minor = countPassing(probe, mask, probe.dwMinorVersion);
  mask |= VER_SERVICEPACKMAJOR;
  g_version.servicePackMajor = countPassing(probe, mask, probe.wServicePackMajor);
  g_version.build = probeBuild(probe, mask | VER_BUILDNUMBER);
  OSVERSIONINFOEXW type = {};
  type.dwOSVersionInfoSize = sizeof type;
  // A workstation equals neither type, so server is then left as init reset it.
  for (BYTE product : {BYTE(VER_NT_DOMAIN_CONTROLLER), BYTE(VER_NT_SERVER)}) {
    type.wProductType = product;
    if (versionPasses(type, VER_PRODUCT_TYPE)) g_version.server = 1;
  }
  if (g_version.major != 0) g_version.platform = 0x100;
}

void setLanguage(const char* code) {
  g_language[0] = code[0];
  g_language[1] = code[1];
  g_language[2] = 0;
}

void computeLanguage() {
  using PreferredLanguages = BOOL(WINAPI*)(DWORD, PULONG, PZZWSTR, PULONG);
  auto preferred = g_version.major >= 6
                       ? reinterpret_cast<PreferredLanguages>(dynamicLibraryFunction(
                             "kernel32.dll", "GetUserPreferredUILanguages"))
                       : nullptr;
  if (!preferred) {
    setLanguage(languageCodeOf(GetUserDefaultLCID() & 0x1FF));
    return;
  }
  // The buffer starts zeroed, so a call that writes nothing leaves an empty name, which
  // uiLanguageCode turns into "EN".
  wchar_t names[64] = {};
  ULONG count = 0, units = 64;
  preferred(MUI_LANGUAGE_NAME, &count, names, &units);
  uiLanguageCode(names, g_language);
}

}  // namespace

void uiLanguageCode(const wchar_t* name, char (&code)[4]) {
  // The fallback is written first, so each early exit leaves "EN". A name needs at least three
  // units: "de-DE" gives "DE", while "de" alone gives "EN".
  code[0] = 'E';
  code[1] = 'N';
  code[2] = 0;
  if (!name || !name[0] || !name[1] || !name[2]) return;
  wchar_t two[3] = {static_cast<wchar_t>(std::towupper(name[0])),
                    static_cast<wchar_t>(std::towupper(name[1])), 0};
  String utf8;
  toUtf8(two, utf8);
  // code holds three bytes and a terminator. A longer conversion keeps the fallback, and the loop
  // runs to length inclusive to copy the terminator.
  if (utf8.length() < sizeof code) {
    for (uint32_t i = 0; i <= utf8.length(); ++i) code[i] = utf8.c_str()[i];
  }
}

void init() {
  // The reset matters on a repeated init, because probeVersion sets server and platform but does
  // not clear them.
  g_version = OsVersion();
  probeVersion();
  if (!g_libraries) g_libraries = new std::map<String, std::unique_ptr<DynamicLibrary>>();
  kavrion::log("OS: User language - %s", getSystemLanguage());
}

void shutdown() {
  delete g_libraries;
  g_libraries = nullptr;
}

const OsVersion& getOsVersion() { return g_version; }

const char* getSystemLanguage() {
  if (!g_language[0]) computeLanguage();
  return g_language;
}

void* dynamicLibraryFunction(const char* library, const char* function) {
  if (!library || !function) return nullptr;
  if (!g_libraries) g_libraries = new std::map<String, std::unique_ptr<DynamicLibrary>>();
  // The key is the name as the caller spells it, so "kernel32" and "kernel32.dll" are separate
  // entries and count as two in getBoundLibraryCount.
  String key(library);
  auto found = g_libraries->find(key);
  if (found == g_libraries->end()) {
    auto loaded = std::make_unique<DynamicLibrary>(library);
    // A failed load is not stored, so the next request tries the library again and logs again if
    // it still fails.
    if (!loaded->isLoaded()) {
      kavrion::log("%s - can't find library %s", "os::dynamicLibraryFunction", library);
      return nullptr;
    }
    found = g_libraries->emplace(key, std::move(loaded)).first;
  }
  void* address = found->second->function(function);
  if (!address) {
    kavrion::log("%s - can't find funtion %s in %s", "os::dynamicLibraryFunction",
                 function, library);
  }
  return address;
}

uint32_t getBoundLibraryCount() { return g_libraries ? g_libraries->size() : 0; }

bool shellExecute(const char* text) {
  if (!text || !text[0]) return false;
  // wideLength leaves out the terminator, hence the extra unit; toWide refuses a buffer without
  // room for it.
  std::vector<wchar_t> wide(wideLength(text) + 1);
  if (!toWide(text, wide.data(), wide.size())) return false;
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.lpFile = wide.data();
  info.nShow = SW_SHOWDEFAULT;
  return ShellExecuteExW(&info) != FALSE;
}

bool shellExecute(const String& text) { return shellExecute(text.c_str()); }

uint32_t getProcessId() { return GetCurrentProcessId(); }

bool getUserName(String& out) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
  if (!process) return false;
  HANDLE token = nullptr;
  bool ok = OpenProcessToken(process, TOKEN_QUERY, &token) != FALSE;
  DWORD size = 0;
  std::vector<BYTE> buffer;
  // This first call passes no buffer and is meant to fail: it reports the needed size. Any error
  // other than the short buffer ends the query.
  if (ok && !GetTokenInformation(token, TokenUser, nullptr, 0, &size)) {
    ok = GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  }
  if (ok) {
    buffer.resize(size);
    ok = GetTokenInformation(token, TokenUser, buffer.data(), size, &size) != FALSE;
  }
  if (ok) {
    out.assign("");
    wchar_t name[256], domain[256];
    DWORD nameUnits = 256, domainUnits = 256;
    SID_NAME_USE use;
    // Sid points into buffer, which therefore has to stay alive and unresized until the lookup is
    // done.
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (LookupAccountSidW(nullptr, sid, name, &nameUnits, domain, &domainUnits, &use)) {
      toUtf8(name, out);
    } else if (GetLastError() == ERROR_NONE_MAPPED) {
      // An account without a name still counts as success, with this fixed text as the answer.
      // Other lookup errors return false, with out already emptied.
      out.assign("NONE_MAPPED");
    } else {
      ok = false;
    }
  }
  // token is still null when OpenProcessToken failed, while process is known to be open here.
  if (token) CloseHandle(token);
  CloseHandle(process);
  return ok;
}

namespace {

// Feature bits: 0x1 MMX, 0x2 SSE, 0x4 SSE2, 0x8 SSE3, 0x10 SSSE3, 0x20 SSE4.1,
// 0x40 SSE4.2, 0x80 SSE4a, 0x100 AES, 0x200 AVX, 0x800 NEON.
uint32_t cpuFeatures() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  uint32_t bits = 0;
  // The call returns 0 when the processor lacks the requested leaf, and the bits drawn from it
  // then stay clear.
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    if (d & (1u << 23)) bits |= 0x1;
    if (d & (1u << 25)) bits |= 0x2;
    if (d & (1u << 26)) bits |= 0x4;
    if (c & (1u << 0)) bits |= 0x8;
    if (c & (1u << 9)) bits |= 0x10;
    if (c & (1u << 19)) bits |= 0x20;
    if (c & (1u << 20)) bits |= 0x40;
    if (c & (1u << 25)) bits |= 0x100;
    if (c & (1u << 28)) bits |= 0x200;
  }
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) {
    if (c & (1u << 6)) bits |= 0x80;
    if (d & (1u << 4)) bits |= 0x400;
  }
  return bits;
}

uint32_t physicalCores() {
  using LogicalInfo = BOOL(WINAPI*)(PSYSTEM_LOGICAL_PROCESSOR_INFORMATION, PDWORD);
  auto query = reinterpret_cast<LogicalInfo>(
      dynamicLibraryFunction("kernel32", "GetLogicalProcessorInformation"));
  uint32_t cores = 0;
  DWORD bytes = 0;
  // The sizing call must fail with a short buffer; success or another error leads to the fallback
  // below.
  if (query && !query(nullptr, &bytes) && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> entries(
        bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION) + 1);
    if (query(entries.data(), &bytes)) {
      // The second call sets bytes to the amount written, so the spare entry is not read. Each
      // physical core has one such record: four cores with two threads each give 4.
      for (DWORD i = 0; i < bytes / sizeof entries[0]; ++i) {
        if (entries[i].Relationship == RelationProcessorCore) ++cores;
      }
    }
  }
  if (cores == 0) {
    // The fallback counts logical processors, so the same machine would give 8 here.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    cores = info.dwNumberOfProcessors;
  }
  return cores;
}

}  // namespace

// The description reaches no output: only the feature bits and the core count
// are kept.
void logProcessorDescription() {
  g_processorFeatures = cpuFeatures();
  g_processorCount = physicalCores();
}

uint32_t getProcessorFeatures() { return g_processorFeatures; }
uint32_t getProcessorCount() { return g_processorCount; }

}  // namespace kavrion::os
