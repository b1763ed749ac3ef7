// kavrion::sound::WAVSoundReader: the 44-byte-header PCM WAV files sox writes.
#include "kavrion/sound/WAVSoundReader.h"

#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"

namespace kavrion::sound {

namespace {
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct FormatChunk {
  uint32_t chunkSize;
  uint16_t formatTag;
  uint16_t channels;
  uint32_t sampleRate;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};

bool readFormat(filesystem::File* file, FormatChunk& format) {
  unsigned char bytes[24];
  if (!file->read(bytes, sizeof bytes) || std::memcmp(bytes, "fmt ", 4) != 0) return false;
  format = {u32(bytes + 4),  u16(bytes + 8),  u16(bytes + 10),
            u32(bytes + 12), u16(bytes + 20), u16(bytes + 22)};
  bool sizeKnown = format.chunkSize == 16 || format.chunkSize == 18 || format.chunkSize == 40;
  bool pcm = format.formatTag == 1 && (format.channels == 1 || format.channels == 2) &&
             (format.bitsPerSample == 8 || format.bitsPerSample == 16);
  return sizeKnown && pcm && format.blockAlign >= format.channels * format.bitsPerSample / 8;
}

bool readRiffHeader(filesystem::File* file) {
  unsigned char bytes[12];
  if (!file->seek(0) || !file->read(bytes, sizeof bytes)) return false;
  return std::memcmp(bytes, "RIFF", 4) == 0 && u32(bytes + 4) == file->getSize() - 8 &&
         std::memcmp(bytes + 8, "WAVE", 4) == 0;
}
}  // namespace

WAVSoundReader::WAVSoundReader() : ISoundReader("wav\0", 1) {}

bool WAVSoundReader::readInfo(filesystem::File* file, SoundInfo& info) {
  constexpr const char* kWhere = "kavrion::sound::WAVSoundReader::readInfo";
  if (!file || !readRiffHeader(file)) return false;
  FormatChunk format;
  if (!readFormat(file, format)) {
    kavrion::log("%s: Don't load '%s'!", kWhere, file->getName().c_str());
    return false;
  }
  unsigned char data[8];
  if (!file->read(data, sizeof data)) return false;
  if (std::memcmp(data, "data", 4) != 0) {
    kavrion::log("%s: Don't load '%s'!", kWhere, file->getName().c_str());
    return false;
  }
  // The data size is only believed as far as the file reaches.
  uint32_t dataSize = u32(data + 4);
  uint32_t available = file->getSize() - kDataOffset;
  if (dataSize > available) dataSize = available;
  info.channels = format.channels;
  info.sampleRate = format.sampleRate;
  info.bitsPerSample = format.bitsPerSample;
  info.frameCount = dataSize / format.blockAlign;
  info.reader = this;
  info.decoderState = nullptr;
  return true;
}

void WAVSoundReader::releaseInfo(SoundInfo&) {}

uint32_t WAVSoundReader::read(filesystem::File* file, const SoundInfo& info, void* destination,
                              uint32_t first, uint32_t count) {
  if (!file || !destination) return 0;
  uint64_t frameBytes = uint64_t(info.bitsPerSample / 8) * info.channels;
  uint64_t offset = kDataOffset + frameBytes * first;
  uint64_t size = file->getSize();
  if (frameBytes == 0 || offset >= size) return 0;
  // A run past the end of the file reads the frames that are there.
  uint64_t bytes = frameBytes * count;
  if (bytes > size - offset) bytes = (size - offset) / frameBytes * frameBytes;
  if (bytes == 0 || !file->seek(uint32_t(offset))) return 0;
  if (!file->read(destination, uint32_t(bytes))) return 0;
  return uint32_t(bytes);
}

}  // namespace kavrion::sound
