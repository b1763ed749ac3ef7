// The native build's fixed locale: a Western one that writes ASCII and Latin-1 and
// folds the case of those and of the basic Cyrillic letters.
#include "kavrion/os/TextLocale.h"

namespace kavrion::os {
namespace {

char16_t folded(char16_t unit) {
  if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)) {
    return static_cast<char16_t>(unit + 0x20);
  }
  if (unit >= 0x410 && unit <= 0x42F) return static_cast<char16_t>(unit + 0x20);
  if (unit >= 0x400 && unit <= 0x40F) return static_cast<char16_t>(unit + 0x50);
  return unit;
}

}  // namespace

bool equalIgnoringCase(const char16_t* a, uint32_t aUnits, const char16_t* b, uint32_t bUnits) {
  if (aUnits != bUnits) return false;
  for (uint32_t i = 0; i < aUnits; ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

bool isLocaleLetterOrDigit(char16_t unit) {
  if ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
      (unit >= u'A' && unit <= u'Z')) {
    return true;
  }
  // Latin-1's letters; its signs (multiplication and division among them) are not.
  return unit == 0xAA || unit == 0xB5 || unit == 0xBA ||
         (unit >= 0xC0 && unit <= 0xFF && unit != 0xD7 && unit != 0xF7);
}

}  // namespace kavrion::os
