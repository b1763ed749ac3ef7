#pragma once
// The engine's path rules: "/" is the only separator and engine-built paths are
// normalised before they are looked up. All operations work on bytes.
#include "kavrion/core/String.h"

namespace kavrion::filesystem {

// In place: every "\\" becomes "/"; "c:/..." gets an upper-case drive letter.
void fixSlashes(String& path);

// In place: drops a leading "./", collapses "//" and "/./", and removes
// "dir/../" where dir has at least three bytes and follows a "/" ("a/bcd/../x"
// becomes "a/x"); any other "/../" stays. Only for paths the engine builds itself:
// providers never resolve ".." in a caller's name.
void normalizePath(String& path);

// In place: appends other with one "/" between them, then fixSlashes and
// normalizePath. An empty other changes nothing; an empty path becomes other.
void joinPath(String& path, const char* other);

// A copy of a joined with b.
String combinePaths(const char* a, const char* b);

// The text after the last "." of the last component; "" when there is none.
const char* getExtension(const char* path);

// The last component; the whole text when it has no "/".
const char* getFileName(const char* path);

// The last component without its extension; empty for "" or a path ending in "/".
String getFileTitle(const char* path);

// In place: replaces (or with an empty extension removes) the last component's
// extension; "png" and ".png" give the same result. Nothing for "" or "x/".
void replaceExtension(String& path, const char* extension);

}  // namespace kavrion::filesystem
