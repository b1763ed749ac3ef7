#pragma once
// Names compared and characters classified by the user's default locale. The C++
// library's locales cannot be built from the environment with this toolchain, so
// Windows answers through its string functions; the native build has a fixed
// Western locale of its own (ASCII and Latin-1, Cyrillic case pairs) for tests.
#include <cstdint>

namespace kavrion::os {

// True when the first aUnits units of a equal the first bUnits units of b without
// regard to letter case.
bool equalIgnoringCase(const char16_t* a, uint32_t aUnits, const char16_t* b, uint32_t bUnits);

// True when unit is a letter or a digit (upper case, lower case, digit or other
// alphabetic) that the user's locale writes: its ANSI code page holds it. So a
// Cyrillic letter counts under a Cyrillic locale and not under a Western one.
bool isLocaleLetterOrDigit(char16_t unit);

}  // namespace kavrion::os
