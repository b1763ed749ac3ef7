#pragma once
// Shared pieces of the sound tests: fixture paths, whole-file loading, and the
// provider serving files held in memory.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/MemoryProvider.h"

namespace kavrion::test {

inline std::string soundFixture(const std::string& name) {
  return std::string(ORVU_TEST_BINARY_DIR) + "/sound_fixtures/" + name;
}

inline std::string loadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kavrion::test
