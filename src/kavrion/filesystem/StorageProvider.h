#pragma once
// A folder on disk as a file provider: the whole tree is indexed once when the
// provider is made; later lookups never touch the disk until a file is opened.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/HashBasedProvider.h"

namespace kavrion::filesystem {

class StorageProvider : public HashBasedProvider {
 public:
  // Indexes the tree under root (relative to the current directory or absolute).
  // Hidden and system entries, and folders named ".", "..", ".svn" or ".cvs", are
  // left out, as is anything whose path does not fit the system's path limit. A
  // folder that cannot be entered gives an empty index.
  explicit StorageProvider(const String& root);
  ~StorageProvider() override;

  // Opens root + the indexed name for reading.
  File* open(const char* name) override;
  void close(File* file) override;

  // The absolute folder with "/" separators, an upper-case drive letter and a
  // trailing "/"; empty when the folder could not be entered.
  const String& getRoot() const { return root_; }

 private:
  // relative is "" or ends with "/"; units counts root and relative in UTF-16.
  void scanFolder(const String& relative, uint32_t units);
  String root_;
};

}  // namespace kavrion::filesystem
