#pragma once
// Helpers of the package tests: fixture paths, whole-file reads with the C library
// (independent of the engine's own file code) and a small archive builder for
// hand-made, often broken, archives.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/PackageProvider.h"

namespace kavrion::filesystem {

// The state's name in GoogleTest's failure messages.
inline void PrintTo(PackageState state, std::ostream* out) {
  *out << (state == PackageState::Missing   ? "Missing"
           : state == PackageState::Damaged ? "Damaged"
                                            : "Whole");
}

}  // namespace kavrion::filesystem

namespace kavrion::filesystem::test {

// The fixtures that make_package_fixtures.py builds next to the test program.
inline std::string fixturePath(const std::string& name) {
  return std::string(ORVU_TEST_BINARY_DIR) + "/package_fixtures/" + name;
}

inline bool readLoose(const std::string& path, std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  content.clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

inline bool writeLoose(const std::string& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  return std::fclose(file) == 0 && ok;
}

// Reads what remains of a file through its own read.
inline bool readRest(File& file, std::string& content) {
  content.assign(file.getSize() - file.getPosition(), '\0');
  return file.read(content.empty() ? nullptr : &content[0], uint32_t(content.size()));
}

inline std::string littleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
  return out;
}

// One entry as the archive holds it; the sizes are written as given, true or not.
inline std::string entry(uint8_t method, uint64_t contentSize, uint64_t storedSize,
                         const std::string& name, const std::string& stored) {
  return std::string(1, char(method)) + littleEndian(contentSize, 8) + littleEndian(storedSize, 8) +
         littleEndian(name.size(), 4) + name + stored;
}

inline std::string storedEntry(const std::string& name, const std::string& content) {
  return entry(0, content.size(), content.size(), name, content);
}

inline std::string archive(uint64_t count, const std::vector<std::string>& entries) {
  std::string out = "hpkg" + littleEndian(count, 8);
  for (const std::string& e : entries) out += e;
  return out;
}

}  // namespace kavrion::filesystem::test
