// Fuzz target for ".sym" character lists (UTF-16 units in image order).
#include "FontFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first unit, then the units before the first zero one, blanks left out.
  uint32_t units = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    uint16_t unit = static_cast<uint16_t>(data[i] | data[i + 1] << 8);
    if (i > 0 && unit == 0) break;
    if (i == 0 || unit != 0x20) ++units;
  }
  kavrion::fuzz::readFont(data, size, "sym/fuzz", "sym", units);
  return 0;
}
