#pragma once
// Files held in memory behind a provider that indexes them as the folder and package
// providers do, for tests of code that opens files by name through the registry.
// It counts the files it hands out and takes back.
#include <string>

#include "kavrion/filesystem/HashBasedProvider.h"
#include "support/MemoryTestFile.h"

namespace kavrion::test {

class MemoryItem : public filesystem::HashBasedProviderItem {
 public:
  MemoryItem(const char* name, std::string bytes)
      : HashBasedProviderItem(name), bytes(std::move(bytes)) {}
  std::string bytes;
};

class MemoryProvider : public filesystem::HashBasedProvider {
 public:
  // False when the name is already held: the first file stays.
  bool put(const char* name, std::string bytes) {
    return putItem(new MemoryItem(name, std::move(bytes)));
  }

  // As put, but a file already held under the name takes the new bytes.
  void replace(const char* name, std::string bytes) {
    if (auto* item = static_cast<MemoryItem*>(findItem(name))) {
      item->bytes = std::move(bytes);
    } else {
      put(name, std::move(bytes));
    }
  }

  // A copy of the bytes that refuses writes, as every provider's file does.
  filesystem::File* open(const char* name) override {
    auto* item = static_cast<MemoryItem*>(findItem(name));
    if (!item) return nullptr;
    ++opened;
    auto* file = new MemoryTestFile(item->bytes, name, this);
    file->writesLeft = 0;
    return file;
  }

  void close(filesystem::File* file) override {
    if (!file) return;
    ++closed;
    delete file;
  }

  int opened = 0;
  int closed = 0;

 protected:
  // For providers whose items carry more; takes the item over.
  bool putItem(MemoryItem* item) { return addItem(item); }
};

}  // namespace kavrion::test
