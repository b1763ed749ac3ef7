// Native stand-ins of the OS services the portable code calls, for the sanitizer
// build: files and folders through POSIX, no shell, the language "EN".
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "kavrion/os/Os.h"

namespace kavrion::os {

const char* getSystemLanguage() { return "EN"; }

bool getUserName(String& out) {
  const char* name = std::getenv("USER");
  out = name && *name ? name : "NONE_MAPPED";
  return true;
}

bool shellExecute(const char* /*text*/) { return false; }
bool shellExecute(const String& text) { return shellExecute(text.c_str()); }

bool createDirectory(const String& path) {
  String partial;
  for (uint32_t i = 0; i < path.length(); ++i) {
    char c = path.c_str()[i];
    if (c == '/' && !partial.isEmpty()) mkdir(partial.c_str(), 0755);
    partial.appendChar(c);
  }
  if (!partial.isEmpty()) mkdir(partial.c_str(), 0755);
  struct stat info = {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool moveFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool deleteFile(const char* path) { return unlink(path) == 0; }

}  // namespace kavrion::os
