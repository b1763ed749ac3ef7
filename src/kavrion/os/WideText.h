#pragma once
// UTF-8 texts to and from the UTF-16 of the system calls, for os and the platform
// files of the other areas. A text that does not fit its buffer is refused, never
// cut: a cut path would name another file.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::os {

// Converts text into buffer (units including the terminator); false when the
// converted text and its terminator do not fit or text is null.
bool toWide(const char* text, wchar_t* buffer, uint32_t units);

// The number of UTF-16 units text converts to, without the terminator.
uint32_t wideLength(const char* text);

// Converts a terminated UTF-16 text into out (at most limits::kMaxUtf8Path bytes).
void toUtf8(const wchar_t* text, String& out);

}  // namespace kavrion::os
