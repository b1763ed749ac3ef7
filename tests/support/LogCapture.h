#pragma once
// The engine log collected line by line while a capture lives (one at a time).
#include <string>
#include <vector>

#include "kavrion/core/Log.h"

namespace kavrion::test {

class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    setLogHook([](const char* line) { lines().push_back(line); });
  }
  ~LogCapture() { setLogHook(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
  // The lines so far, which are then forgotten.
  static std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines());
    return out;
  }
  bool contains(const std::string& text) const {
    for (const std::string& line : lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string all() const {
    std::string out;
    for (const std::string& line : lines()) out += line + "\n";
    return out;
  }
};

}  // namespace kavrion::test
