#pragma once
// Helpers the image readers share: the size rule, whole-file buffers and the
// checks on the surfaces a driver hands in.
#include <cstdint>
#include <memory>

#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video::imagereader {

// The largest width and height an image may have: the device's when a driver
// reports one, never above limits::kMaxImageSide.
uint32_t maxWidth();
uint32_t maxHeight();

// 1 .. maxWidth() by 1 .. maxHeight(); otherwise logs why under where.
bool checkSize(const char* where, const char* name, uint64_t width, uint64_t height);

// Logs that the file has no pixel format the engine can store.
void refuseFormatNone(const char* where, const char* name);

// The bytes of a file from its start; empty (bytes null) when it cannot be read
// or allocated.
struct FileBytes {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
};
bool readAll(filesystem::File* file, FileBytes& out);
bool readFirst(filesystem::File* file, uint32_t count, FileBytes& out);

// A heap block of size bytes, null when it cannot be had.
std::unique_ptr<uint8_t[]> allocate(uint64_t size);

// Entry 0 when the caller asked for at least one level and it has memory and a
// pitch of at least rowBytes; otherwise logs and gives null.
const LockedLevel* firstSurface(const char* where, const char* name, MipSurfaces* surfaces,
                                uint32_t count, uint64_t rowBytes);

// The file still describes the image of info.
bool sameImage(const char* where, const char* name, const ImageInfo& info, uint64_t width,
               uint64_t height, PixelFormat fileFormat);

// Little-endian words.
inline uint32_t le16(const uint8_t* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8); }
inline uint32_t le32(const uint8_t* p) {
  return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16);
}

}  // namespace kavrion::video::imagereader
