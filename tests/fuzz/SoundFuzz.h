#pragma once
// The sound targets' body: the bytes as a sound file read through the reader
// interface, every frame in runs, then one run from the middle, and the decoder
// released.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "kavrion/sound/ISoundReader.h"
#include "support/MemoryTestFile.h"

namespace kavrion::fuzz {

// Frames decoded per read, and the most one input may ask for: a forged length
// must not make the target itself run for minutes.
constexpr uint32_t kSoundRun = 4096;
constexpr uint64_t kMaxSoundFrames = uint64_t(1) << 22;

inline void readSound(sound::ISoundReader& reader, const uint8_t* data, size_t size,
                      const char* name) {
  quietLog();
  test::MemoryTestFile file(bytesOf(data, size), name);
  sound::SoundInfo info;
  if (!reader.readInfo(&file, info)) {
    check(info.decoderState == nullptr, "a refused file left decoder state");
    return;
  }
  check(info.reader == &reader, "the info names another reader");
  check(info.channels == 1 || info.channels == 2, "channels other than 1 or 2");
  check(info.bitsPerSample == 8 || info.bitsPerSample == 16, "bits other than 8 or 16");
  const uint32_t frameBytes = info.channels * info.bitsPerSample / 8;
  // Exactly one run's room: a reader writing past it is caught by the sanitizer.
  std::vector<uint8_t> run(size_t(kSoundRun) * frameBytes);
  uint64_t frame = 0;
  while (frame < kMaxSoundFrames) {
    uint32_t got = reader.read(&file, info, run.data(), uint32_t(frame), kSoundRun);
    check(got <= run.size(), "a read returned more bytes than asked");
    if (got < run.size()) break;
    frame += kSoundRun;
  }
  if (info.frameCount > 2) {
    std::vector<uint8_t> middle(size_t(2) * frameBytes);
    uint32_t got = reader.read(&file, info, middle.data(), info.frameCount / 2, 2);
    check(got <= middle.size(), "a read from the middle returned more bytes than asked");
  }
  reader.releaseInfo(info);
  check(info.decoderState == nullptr, "releaseInfo kept decoder state");
}

}  // namespace kavrion::fuzz
