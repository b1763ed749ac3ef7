// kavrion::os on Win32: the special folders, the application-data query, and the
// folder and file operations. Paths that do not fit the system's limit are
// refused, never cut to another name.
#include <windows.h>  // GetCurrentDirectoryW, CreateDirectoryW, MoveFileExW
#include <shlobj.h>   // SHGetFolderPathW, CSIDL_APPDATA

#include <cwchar>

#include "kavrion/core/Limits.h"
#include "kavrion/os/Os.h"
#include "kavrion/os/PathSeparators.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// Answers folder queries and carries out file operations through Win32 calls on wide paths held in
// stack buffers. getFolder picks a helper by kind, then converts the result to UTF-8, closes it
// with a separator and hands it to toEngineSeparators. The application-data query depends on
// g_appDataQuery, which chooseAppDataQuery sets from the probed OS version, so init has to run
// before it. While no query is chosen, or when the chosen one fails, the current directory is the
// answer.
enum class AppDataQuery { None, FolderPath, KnownFolder };
AppDataQuery g_appDataQuery = AppDataQuery::None;

// FOLDERID_RoamingAppData, spelled out so that no GUID library is needed.
const GUID kRoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6,
                              {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};

bool currentDirectory(wchar_t* buffer) {
  DWORD n = GetCurrentDirectoryW(limits::kMaxPath, buffer);
  // When the buffer is too small the call returns the size it needs, so a value at or above the
  // limit means that no path was written.
  return n > 0 && n < limits::kMaxPath;
}

bool knownRoamingFolder(wchar_t* buffer) {
  using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
  // The function exists from Windows Vista on. Looking it up at run time lets the program still
  // load on older systems.
  auto query = reinterpret_cast<KnownFolderPath>(
      dynamicLibraryFunction("shell32.dll", "SHGetKnownFolderPath"));
  PWSTR path = nullptr;
  if (!query || query(kRoamingAppData, 0, nullptr, &path) != S_OK) return false;
  bool fits = std::wcslen(path) < limits::kMaxPath;
  if (fits) std::wcscpy(buffer, path);
  // The shell allocated path, so it is freed whether or not it fitted.
  CoTaskMemFree(path);
  return fits;
}

bool programFolder(wchar_t* buffer) {
  DWORD n = GetModuleFileNameW(nullptr, buffer, limits::kMaxPath);
  // A path that is too long is cut and the buffer size returned, so n equal to the limit is a
  // failure too.
  if (n == 0 || n >= limits::kMaxPath) return false;
  // Cuts at the last separator: "C:\Games\app.exe" becomes "C:\Games", and "C:\app.exe" becomes
  // "C:", to which getFolder adds the separator again.
  for (DWORD i = n; i > 0; --i) {
    if (buffer[i - 1] == L'\\' || buffer[i - 1] == L'/') {
      buffer[i - 1] = 0;
      break;
    }
  }
  return true;
}

bool isDirectory(const wchar_t* path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool createOne(const wchar_t* path) {
  // A plain file of that name also counts as existing here; createDirectory settles that with
  // isDirectory.
  return CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// The parent is made first unless it is the root ("/x") or a drive ("C:/x").
void createChain(wchar_t* path, uint32_t length) {
  // The full path is tried first, so parents are visited only after a failure. For "C:/a/b"
  // without "C:/a", the recursion makes "C:/a" and the last line then makes "b".
  if (createOne(path)) return;
  uint32_t cut = length;
  while (cut > 0 && path[cut - 1] != L'/') --cut;
  if (cut <= 1) return;
  uint32_t slash = cut - 1;
  bool drive = slash == 2 && path[1] == L':';
  if (!drive) {
    // The parent is cut out of the same buffer, so the separator must be restored before the final
    // createOne.
    path[slash] = 0;
    createChain(path, slash);
    path[slash] = L'/';
  }
  createOne(path);
}

}  // namespace

void chooseAppDataQuery() {
  g_appDataQuery =
      getOsVersion().major >= 6 ? AppDataQuery::KnownFolder : AppDataQuery::FolderPath;
}

void clearAppDataQuery() { g_appDataQuery = AppDataQuery::None; }

bool isAppDataQueryChosen() { return g_appDataQuery != AppDataQuery::None; }

bool getAppDataFolder(wchar_t* buffer) {
  bool found = false;
  if (g_appDataQuery == AppDataQuery::FolderPath) {
    found = SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer) ==
            S_OK;
  } else if (g_appDataQuery == AppDataQuery::KnownFolder) {
    found = knownRoamingFolder(buffer);
  }
  return found || currentDirectory(buffer);
}

bool getFolder(uint32_t kind, String& out) {
  wchar_t buffer[limits::kMaxPath];
  bool found = false;
  if (kind == kCurrentFolder) {
    found = currentDirectory(buffer);
  } else if (kind == kProgramFolder || kind == kProgramFolderToo) {
    found = programFolder(buffer);
  } else if (kind == kAppDataFolder) {
    found = getAppDataFolder(buffer);
  }
  if (!found) return false;
  toUtf8(buffer, out);
  // A root such as "C:\" already ends with its separator.
  if (out.length() == 0 || (out.c_str()[out.length() - 1] != '\\' &&
                            out.c_str()[out.length() - 1] != '/')) {
    out.append("/");
  }
  toEngineSeparators(out);
  return true;
}

bool createDirectory(const String& path) {
  wchar_t wide[limits::kMaxPath];
  if (path.length() == 0 || !toWide(path.c_str(), wide, limits::kMaxPath)) return false;
  uint32_t length = std::wcslen(wide);
  // Without this, "C:/a/" would yield "C:/a" as its own parent. One unit is kept so that "/"
  // survives.
  while (length > 1 && (wide[length - 1] == L'/' || wide[length - 1] == L'\\')) {
    wide[--length] = 0;
  }
  createChain(wide, length);
  // createChain reports nothing, so the result is read from the disk.
  return isDirectory(wide);
}

bool moveFile(const char* from, const char* to) {
  wchar_t source[limits::kMaxPath], target[limits::kMaxPath];
  if (!toWide(from, source, limits::kMaxPath) || !toWide(to, target, limits::kMaxPath)) {
    return false;
  }
  // The copy flag allows a move to another volume, which a plain rename cannot do.
  return MoveFileExW(source, target, MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) !=
         FALSE;
}

bool deleteFile(const char* path) {
  wchar_t wide[limits::kMaxPath];
  return toWide(path, wide, limits::kMaxPath) && DeleteFileW(wide) != FALSE;
}

}  // namespace kavrion::os
