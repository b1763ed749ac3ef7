#pragma once
// Shared pieces of the sound tests: fixture paths, whole-file loading, and a
// provider serving files held in memory.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "kavrion/core/MemoryTestFile.h"
#include "kavrion/filesystem/Provider.h"

namespace kavrion::test {

inline std::string soundFixture(const std::string& name) {
  return std::string(ORVU_TEST_BINARY_DIR) + "/sound_fixtures/" + name;
}

inline std::string loadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Serves copies of byte strings by name; counts the files it hands out and takes back.
class MemoryProvider : public filesystem::Provider {
 public:
  void put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

  bool exists(const char* name) const override { return name && files_.count(name) != 0; }

  filesystem::File* open(const char* name) override {
    if (!exists(name)) return nullptr;
    ++opened;
    return new Served(files_.at(name), name, this);
  }

  void close(filesystem::File* file) override {
    if (!file) return;
    ++closed;
    delete file;
  }

  const String* firstName() const override { return nullptr; }
  const String* nextName(const char*) const override { return nullptr; }

  int opened = 0;
  int closed = 0;

 private:
  class Served : public MemoryTestFile {
   public:
    Served(std::string bytes, const char* name, Provider* provider)
        : MemoryTestFile(std::move(bytes), name) {
      provider_ = provider;
    }
  };

  std::map<std::string, std::string> files_;
};

}  // namespace kavrion::test
