// Fuzz target for RIFF WAVE sounds (WAVSoundReader).
#include "SoundFuzz.h"
#include "kavrion/sound/WAVSoundReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kavrion::sound::WAVSoundReader reader;
  kavrion::fuzz::readSound(reader, data, size, "fuzz.wav");
  return 0;
}
