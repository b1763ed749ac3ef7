// UTF-8 to and from the system's UTF-16, through the engine's own converters so
// that every path is converted the same way.
#include "kavrion/os/WideText.h"

#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"

namespace kavrion::os {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide text is UTF-16");

uint32_t wideLength(const char* text) { return strings::utf8Length(text); }

bool toWide(const char* text, wchar_t* buffer, uint32_t units) {
  if (!text || !buffer || units == 0) return false;
  uint32_t bytes = 0;
  while (text[bytes]) ++bytes;
  if (strings::utf8Length(text) >= units) return false;
  strings::utf8ToUtf16(reinterpret_cast<char16_t*>(buffer), units, text, bytes);
  return true;
}

void toUtf8(const wchar_t* text, String& out) {
  char buffer[limits::kMaxUtf8Path];
  strings::utf16ToUtf8(buffer, sizeof buffer, reinterpret_cast<const char16_t*>(text));
  out.assign(buffer);
}

}  // namespace kavrion::os
