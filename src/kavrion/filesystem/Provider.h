#pragma once
// A source of files (a folder on disk, a package archive) in the provider registry.
#include "kavrion/core/String.h"
#include "kavrion/filesystem/File.h"

namespace kavrion::filesystem {

// Names are relative to the provider's root, use "/" only and are compared exactly
// and case-sensitively: "Data/A.png" is not "data/a.png", and a name with "\\" or
// ".." is simply not found (callers normalise engine-built paths first). A provider
// answers only for names in its own index and never resolves a caller's name on
// disk. Providers are used from the main thread; the registry does not own them.
class Provider {
 public:
  Provider() = default;
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  virtual ~Provider() = default;

  // True when the index holds the name; false for null.
  virtual bool exists(const char* name) const = 0;

  // A new file for an indexed name, positioned at 0, or null when the name is not
  // indexed (or null) or the file cannot be opened. The caller owns the result
  // until it hands it back with close.
  virtual File* open(const char* name) = 0;

  // Deletes a file this provider opened; null is ignored.
  virtual void close(File* file) = 0;

  // The first name in index order, or null for an empty index. The String belongs
  // to the provider and lives as long as it does.
  virtual const String* firstName() const = 0;

  // The name after the given one in index order; null at the end, for null and for
  // a name that is not indexed. firstName then nextName visits every name once.
  virtual const String* nextName(const char* name) const = 0;
};

}  // namespace kavrion::filesystem
