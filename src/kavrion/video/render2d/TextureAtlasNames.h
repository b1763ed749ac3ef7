#pragma once
// The image names of an atlas description, made on request while the atlas loads
// and owned by the requester (the font loader). It refers to the atlas but does
// not point into its memory.
#include <cstdint>

namespace kavrion::video {

class TextureAtlas;

class TextureAtlasNames {
 public:
  // A buffer of bufferSize bytes and count entries, all pointing at "".
  TextureAtlasNames(uint64_t bufferSize, uint32_t count, TextureAtlas* atlas);
  TextureAtlasNames(const TextureAtlasNames&) = delete;
  TextureAtlasNames& operator=(const TextureAtlasNames&) = delete;
  ~TextureAtlasNames();

  // Copies name into the buffer as entry index; false (nothing written) when the
  // index is out of range or the buffer has no room left.
  bool set(uint32_t index, const char* name);

  char* buffer;        // the names packed one after the other, NUL-terminated
  const char** names;  // one pointer per image, image order
  uint32_t count;
  TextureAtlas* atlas;  // not owned

 private:
  uint64_t size_;
  uint64_t used_ = 0;
};

}  // namespace kavrion::video
