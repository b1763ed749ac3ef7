// The separator rule the system folders and the file system's paths share.
#include "kavrion/os/PathSeparators.h"

namespace kavrion::os {

void toEngineSeparators(String& path) {
  char* text = path.data();
  if (!text) return;
  for (uint32_t i = 0; i < path.length(); ++i) {
    if (text[i] == '\\') text[i] = '/';
  }
  if (path.length() > 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] == ':' &&
      text[2] == '/') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
}

}  // namespace kavrion::os
