#pragma once
// Operating-system services that are not windows, drawing, input or sound: OS
// version, UI language, account name, system libraries, the shell, folders and
// file operations, processor description. Texts are UTF-8, paths use "/".
// Main thread only.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::os {

struct OsVersion {
  uint32_t platform = 0;  // 0x100 once a major version has been found
  uint8_t server = 0;     // 1 for a server or domain controller
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t servicePackMajor = 0;
  uint32_t build = 0;
};

// Probes the OS version, prepares the library map and computes the language.
void init();
// Frees every library bound by dynamicLibraryFunction.
void shutdown();

const OsVersion& getOsVersion();

// The two-letter upper-case code of the user's UI language ("EN", "DE", ...);
// computed on first use. "EN" for an unknown language.
const char* getSystemLanguage();
// The code for a Windows primary language id (the low bits of a LANGID); "EN" for
// English and every unlisted id.
const char* languageCodeOf(uint32_t primaryLanguage);
// The code for a preferred UI language name: the first two characters upper-cased
// when the name is longer than two ("de-DE" gives "DE"), else "EN".
void uiLanguageCode(const wchar_t* name, char (&code)[4]);

// The system's id of this process.
uint32_t getProcessId();

// The account name of the process's user ("NONE_MAPPED" when the account has no
// name); false on failure.
bool getUserName(String& out);

// A function of a system library, loading the library once (it stays loaded until
// shutdown); null with a diagnostic when the library or the function is missing.
void* dynamicLibraryFunction(const char* library, const char* function);
// How many libraries dynamicLibraryFunction holds.
uint32_t getBoundLibraryCount();

// Opens a document, program or link with the shell; false for an empty or null
// text or when the shell fails.
bool shellExecute(const char* text);
bool shellExecute(const String& text);

enum FolderKind : uint32_t {
  kCurrentFolder = 0,
  kProgramFolder = 1,
  kProgramFolderToo = 2,
  kAppDataFolder = 3,
};
// A folder with "/" separators, an upper-case drive letter and a trailing "/";
// false for another kind or on failure.
bool getFolder(uint32_t kind, String& out);

// The roaming application-data folder into a buffer of limits::kMaxPath units
// (the current directory when the query fails); false only when both fail.
bool getAppDataFolder(wchar_t* buffer);
// Chosen by kavrion::filesystem::init, forgotten by its shutdown.
void chooseAppDataQuery();
void clearAppDataQuery();
bool isAppDataQueryChosen();

// Creates a folder and its missing parents, stopping at the root or a drive; true
// when the folder exists afterwards. A path that does not fit the system's path
// limit is refused.
bool createDirectory(const String& path);

// Moves (copying across volumes) and replaces an existing target; true on success.
bool moveFile(const char* from, const char* to);
// True when the file was deleted.
bool deleteFile(const char* path);

// Computes the processor's feature bits and core count (once, at start-up) and
// writes them to the log.
void logProcessorDescription();
uint32_t getProcessorFeatures();
uint32_t getProcessorCount();

}  // namespace kavrion::os
