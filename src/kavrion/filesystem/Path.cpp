// Path rules on engine Strings: "/" separators and the normalisation applied to
// engine-built paths before lookup.
#include "kavrion/filesystem/Path.h"

#include <cstring>

#include "kavrion/os/PathSeparators.h"

namespace kavrion::filesystem {

namespace {

// Edits path text in place and picks names out of it, one byte at a time. joinPath is where the
// steps meet: it appends, turns separators into "/" with fixSlashes, then hands the result to
// normalizePath, which collapses repeated and "." steps before removing parent steps. The name
// functions share lastComponent, which splits at "/" alone, so they expect separators that are
// already fixed. getExtension and getFileName return pointers into the caller's text, or a literal
// "".
void collapse(String& path, const char* pattern) {
  for (int32_t at = path.find(pattern); at >= 0; at = path.find(pattern)) {
    path.replace(static_cast<uint32_t>(at), std::strlen(pattern), "/");
  }
}

// The start of the component before the "/" at end, or -1 when that component is
// empty, is "..", or has no "/" in front of it.
int32_t removableParent(const String& path, uint32_t end) {
  const char* text = path.c_str();
  uint32_t slash = end;
  while (slash > 0 && text[slash - 1] != '/') --slash;
  if (slash == 0) return -1;
  uint32_t componentLength = end - slash;
  if (componentLength == 0) return -1;
  if (componentLength == 2 && text[slash] == '.' && text[slash + 1] == '.') return -1;
  return static_cast<int32_t>(slash - 1);
}

void removeParentSteps(String& path) {
  uint32_t start = 0;
  for (int32_t at = path.find("/../", start); at >= 0; at = path.find("/../", start)) {
    int32_t from = at > 0 ? removableParent(path, static_cast<uint32_t>(at)) : -1;
    if (from < 0) {
      // This step stays, so the search moves past its first "/"; otherwise it would find the same
      // match forever.
      start = static_cast<uint32_t>(at) + 1;
      continue;
    }
    // For "a/bcd/../x", at is 5 and from is 1, so 7 bytes go and the "/" before x remains: "a/x".
    path.erase(static_cast<uint32_t>(from), static_cast<uint32_t>(at) + 3 - from);
    start = 0;
  }
}

const char* lastComponent(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void fixSlashes(String& path) { os::toEngineSeparators(path); }

void normalizePath(String& path) {
  if (path.length() > 1 && path[0] == '.' && path[1] == '/') path.erase(0, 2);
  collapse(path, "//");
  collapse(path, "/./");
  // Runs last because it takes the component just before "/../": in "a/bcd/./../x" it would remove
  // the "." and leave "a/bcd/x".
  removeParentSteps(path);
}

void joinPath(String& path, const char* other) {
  if (!other || !other[0]) return;
  if (path.isEmpty()) {
    path.assign(other);
  } else {
    uint32_t otherLength = std::strlen(other);
    path.reserve(path.length() + otherLength + 1);
    // A leading "\\" counts as a separator because fixSlashes runs after the append. If both sides
    // bring one, normalizePath collapses the pair.
    bool separated = path[path.length() - 1] == '/' || other[0] == '/' || other[0] == '\\';
    if (!separated) path.appendChar('/');
    path.append(other);
  }
  fixSlashes(path);
  normalizePath(path);
}

String combinePaths(const char* a, const char* b) {
  String result(a);
  joinPath(result, b);
  return result;
}

const char* getExtension(const char* path) {
  if (!path) return "";
  // Searching the last component alone keeps a dot in a folder name, as in "a.b/c", from being
  // taken for an extension.
  const char* dot = std::strrchr(lastComponent(path), '.');
  return dot ? dot + 1 : "";
}

const char* getFileName(const char* path) { return path ? lastComponent(path) : ""; }

String getFileTitle(const char* path) {
  if (!path) return String();
  const char* name = lastComponent(path);
  const char* dot = std::strrchr(name, '.');
  String title;
  title.assign(name, dot ? static_cast<uint32_t>(dot - name) : std::strlen(name));
  return title;
}

void replaceExtension(String& path, const char* extension) {
  if (path.isEmpty() || path[path.length() - 1] == '/') return;
  const char* text = path.c_str();
  const char* dot = std::strrchr(lastComponent(text), '.');
  // Only the last extension goes: "x.tar.gz" with "png" becomes "x.tar.png".
  if (dot) path.erase(static_cast<uint32_t>(dot - text), path.length());
  if (!extension || !extension[0]) return;
  if (extension[0] != '.') path.appendChar('.');
  path.append(extension);
}

}  // namespace kavrion::filesystem
