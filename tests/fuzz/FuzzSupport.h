#pragma once
// What every fuzz target shares: libFuzzer's entry, the engine's diagnostics kept
// quiet but counted (a run makes millions of them), and findings the sanitizers
// cannot see: a reader that breaks its own contract aborts with the reason, so
// libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kavrion/core/Log.h"

// Each target defines this, and no main: libFuzzer's runtime provides it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kavrion::fuzz {

inline uint64_t& logLineCount() {
  static uint64_t count = 0;
  return count;
}

// Installs the counting hook; call it from every input (it is cheap), so that a
// target needs no start-up code of its own for it.
inline void quietLog() {
  setLogHook([](const char*) { ++logLineCount(); });
}

// The diagnostics written since the mark was taken.
class LogMark {
 public:
  LogMark() : start_(logLineCount()) {}
  bool logged() const { return logLineCount() != start_; }

 private:
  uint64_t start_;
};

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

inline std::string bytesOf(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace kavrion::fuzz
