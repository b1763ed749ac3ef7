// Fuzz target for Ogg Vorbis sounds (OGGSoundReader over libvorbisfile).
#include "SoundFuzz.h"
#include "kavrion/sound/OGGSoundReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kavrion::sound::OGGSoundReader reader;
  kavrion::fuzz::readSound(reader, data, size, "fuzz.ogg");
  return 0;
}
