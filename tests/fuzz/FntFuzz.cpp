// Fuzz target for ".fnt" glyph metrics files.
#include "FontFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One record per 6 bytes after the version; the version-2 header is smaller than one.
  uint32_t records = size < 2 ? 0 : static_cast<uint32_t>((size - 2) / 6);
  kavrion::fuzz::readFont(data, size, "fnt/fuzz", "fnt", records);
  return 0;
}
