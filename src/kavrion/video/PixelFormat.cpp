// Names and sizes of the engine's pixel formats.
#include "kavrion/video/PixelFormat.h"

namespace kavrion::video {

namespace {
const char* const kNames[kPixelFormatCount] = {
    "A8R8G8B8", "X8R8G8B8", "A4R4G4B4", "R5G6B5", "A8",    "S3TC1",  "S3TC5",   "PVRTC2",
    "PVRTC4",   "D16_LOCKABLE", "D32",  "D15S1",  "D24S8", "D24X8",  "D24X4S4", "D16"};
const uint8_t kBytes[kPixelFormatCount] = {4, 4, 2, 2, 1, 0, 0, 0, 0, 2, 4, 2, 4, 4, 4, 2};

bool inTable(PixelFormat format) { return format >= 0 && format < kPixelFormatCount; }
}  // namespace

const char* pixelFormatName(PixelFormat format) {
  return inTable(format) ? kNames[format] : "none";
}

uint32_t pixelFormatBytes(PixelFormat format) {
  return inTable(format) ? kBytes[format] : 0;
}

}  // namespace kavrion::video
