// kavrion::sound::ISoundReader: the extension list every reader carries.
#include "kavrion/sound/ISoundReader.h"

#include <cstring>

namespace kavrion::sound {

// Serves extension names from one packed run of NUL-terminated strings, walked from the start at
// each lookup. The pointer is kept, not copied, so the text must outlive the reader.
ISoundReader::ISoundReader(const char* extensions, uint32_t count)
    : extensions_(extensions), extensionCount_(count) {}

ISoundReader::~ISoundReader() = default;

const char* ISoundReader::getExtension(uint32_t index) const {
  if (index >= extensionCount_) return nullptr;
  const char* name = extensions_;
  // Steps over a name and its NUL: with "ogg\0wav\0", index 1 moves 3 + 1 characters on.
  for (uint32_t i = 0; i < index; ++i) name += std::strlen(name) + 1;
  return *name ? name : nullptr;
}

}  // namespace kavrion::sound
