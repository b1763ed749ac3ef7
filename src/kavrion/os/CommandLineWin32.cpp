// Command-line arguments through CommandLineToArgvW.
#include "kavrion/os/CommandLine.h"

#include <windows.h>   // GetCommandLineW, WideCharToMultiByte, LocalFree
#include <shellapi.h>  // CommandLineToArgvW

#include <cwchar>

namespace kavrion::os {

namespace {

// Three UTF-8 bytes cover every UTF-16 unit (a surrogate pair needs four for two).
char* utf8Copy(const wchar_t* wide) {
  size_t units = std::wcslen(wide);
  size_t bytes = units * 3 + 1;
  char* text = new char[bytes];
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(units), text,
                              static_cast<int>(bytes - 1), nullptr, nullptr);
  text[n > 0 ? n : 0] = 0;
  return text;
}

}  // namespace

bool getCommandLineArgs(int32_t& argc, char**& argv) {
  const wchar_t* line = GetCommandLineW();
  if (!line) return false;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(line, &count);
  if (!wide) return false;
  argv = new char*[count + 1];
  for (int i = 0; i < count; ++i) argv[i] = utf8Copy(wide[i]);
  argv[count] = nullptr;
  argc = count;
  LocalFree(wide);
  return true;
}

void releaseCommandLineArgs(int32_t argc, char** argv) {
  if (!argv) return;
  for (int32_t i = 0; i < argc; ++i) delete[] argv[i];
  delete[] argv;
}

}  // namespace kavrion::os
