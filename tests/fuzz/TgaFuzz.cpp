// Fuzz target for TGA images, through the reader registry into a texture's pixels.
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrion::fuzz::readImage(data, size, "fuzz.tga");
  return 0;
}
