#pragma once
// Ogg Vorbis files through libvorbisfile, read with the engine's file callbacks.
// The decoder stays open in SoundInfo::decoderState from readInfo to releaseInfo;
// samples come as 16-bit signed little-endian.
#include <cstddef>
#include <cstdint>

#include "kavrion/sound/ISoundReader.h"

namespace kavrion::sound {

class OGGSoundReader : public ISoundReader {
 public:
  OGGSoundReader();

  bool readInfo(filesystem::File* file, SoundInfo& info) override;
  void releaseInfo(SoundInfo& info) override;
  uint32_t read(filesystem::File* file, const SoundInfo& info, void* destination, uint32_t first,
                uint32_t count) override;
};

// The callbacks libvorbisfile reads the engine file with (the data source is the
// filesystem::File). Exposed for tests.
namespace oggcallbacks {
size_t read(void* buffer, size_t size, size_t count, void* file);
int seek(void* file, int64_t offset, int whence);
int close(void* file);
long tell(void* file);
}  // namespace oggcallbacks

}  // namespace kavrion::sound
