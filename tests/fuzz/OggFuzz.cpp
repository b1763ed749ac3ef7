// Fuzz target for Ogg Vorbis sounds (OGGSoundReader over libvorbisfile).
#include "SoundFuzz.h"
#include "kavrion/sound/OGGSoundReader.h"

// libvorbisfile 1.3.7 (Debian 12's, and the one tools/deps builds) opens a chained
// stream by bisecting it link by link; when a later link's headers do not parse, or
// the bisection below it fails, it returns without freeing that link's serial-number
// list and decoded headers. The open fails and the reader clears the decoder, but
// those blocks are out of its reach: leaks allocated inside the library are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kavrion::sound::OGGSoundReader reader;
  kavrion::fuzz::readSound(reader, data, size, "fuzz.ogg");
  return 0;
}
