#pragma once
// The names a lookup has already reported as missing, so a file a cut package
// lacks costs one diagnostic rather than one a frame. The owner clears the set
// when it shuts down, so a new start reports every name again.
#include <string>
#include <unordered_set>

namespace kavrion {

class ReportedNames {
 public:
  // True the first time name is asked about since the last clear: the caller logs
  // then and stays quiet afterwards. Null counts as "".
  bool firstReport(const char* name);
  void clear() { names_.clear(); }
  size_t size() const { return names_.size(); }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace kavrion
