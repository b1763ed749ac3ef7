#pragma once
// The engine log collected line by line, for tests that assert the diagnostics a
// call wrote: install before the call, take the lines after it.
#include <string>
#include <vector>

#include "kavrion/core/Log.h"

namespace kavrion::test {

class LogLines {
 public:
  // Forgets what was collected and starts collecting.
  static void install() {
    lines().clear();
    setLogHook(&collect);
  }
  static void uninstall() { setLogHook(nullptr); }

  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }
  // The lines so far; the list starts again empty.
  static std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines());
    return out;
  }

 private:
  static void collect(const char* line) { lines().push_back(line); }
};

}  // namespace kavrion::test
