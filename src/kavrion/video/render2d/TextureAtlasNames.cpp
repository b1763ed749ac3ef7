// The image-name table of an atlas description.
#include "kavrion/video/render2d/TextureAtlasNames.h"

#include <cstddef>
#include <cstring>

namespace kavrion::video {

TextureAtlasNames::TextureAtlasNames(uint64_t bufferSize, uint32_t count, TextureAtlas* atlas)
    : buffer(new char[static_cast<size_t>(bufferSize) + 1]()),
      names(new const char*[count]),
      count(count),
      atlas(atlas),
      size_(bufferSize + 1) {
  // The extra byte stays "" for every entry not yet set.
  for (uint32_t i = 0; i < count; ++i) names[i] = buffer + bufferSize;
}

TextureAtlasNames::~TextureAtlasNames() {
  delete[] names;
  delete[] buffer;
}

bool TextureAtlasNames::set(uint32_t index, const char* name) {
  if (index >= count) return false;
  uint64_t n = std::strlen(name) + 1;
  if (n > size_ - 1 - used_) return false;
  char* slot = buffer + used_;
  std::memcpy(slot, name, n);
  names[index] = slot;
  used_ += n;
  return true;
}

}  // namespace kavrion::video
