#pragma once
// Plain RIFF WAVE files: PCM, 1 or 2 channels, 8 or 16 bits, a format chunk of 16,
// 18 or 40 bytes directly followed by the data chunk (the samples at byte 44, 46 or
// 68). Anything else is refused with a line that names the check it failed. The
// sound ends with the data chunk: chunks after it are not read as sound.
#include "kavrion/sound/ISoundReader.h"

namespace kavrion::sound {

class WAVSoundReader : public ISoundReader {
 public:
  WAVSoundReader();

  bool readInfo(filesystem::File* file, SoundInfo& info) override;
  void releaseInfo(SoundInfo& info) override;
  // 8-bit samples come as stored (unsigned), 16-bit ones as signed little-endian.
  uint32_t read(filesystem::File* file, const SoundInfo& info, void* destination, uint32_t first,
                uint32_t count) override;

  // Where the samples start in the usual file, a 16-byte format chunk before them.
  static constexpr uint32_t kDataOffset = 44;
};

}  // namespace kavrion::sound
