// kavrion::sound::WAVSoundReader: PCM WAV files, the data chunk right after the format chunk.
#include "kavrion/sound/WAVSoundReader.h"

#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"

namespace kavrion::sound {

namespace {

// Checks the head of a RIFF WAVE file and then serves its samples straight from the file. readInfo
// runs three steps in file order, RIFF header, format chunk and data chunk header, and the first
// that fails leaves the reason for the single log line. Nothing is allocated or kept in the
// reader: the layout goes into SoundInfo, so read depends on an info that readInfo has filled and
// computes each position from it.
constexpr const char* kReadInfo = "kavrion::sound::WAVSoundReader::readInfo";
constexpr uint32_t kRiffHeaderBytes = 12;
constexpr uint32_t kChunkHeaderBytes = 8;

uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
// otherwise be shifted into the sign bit of an int.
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

// Why a file is refused, for its one log line.
struct Reason {
  char text[96] = {};
  // Always returns false, so a check can record its reason and fail in one return statement. Text
  // beyond 95 characters is cut, and arguments the format does not use are ignored.
  bool set(const char* format, unsigned a = 0, unsigned b = 0) {
    std::snprintf(text, sizeof text, format, a, b);
    return false;
  }
};

bool readRiffHeader(filesystem::File* file, Reason& why) {
  unsigned char bytes[kRiffHeaderBytes];
  if (!file->seek(0) || !file->read(bytes, sizeof bytes)) {
    return why.set("It is shorter than a RIFF header");
  }
  if (std::memcmp(bytes, "RIFF", 4) != 0) return why.set("It is no RIFF file");
  // The RIFF size counts what follows its own field, so a file of 1044 bytes must store 1036. The
  // 12 bytes just read guarantee that the subtraction does not wrap.
  if (u32(bytes + 4) != file->getSize() - 8) {
    return why.set("Its RIFF size %u is not its length %u less 8", u32(bytes + 4), file->getSize());
  }
  if (std::memcmp(bytes + 8, "WAVE", 4) != 0) return why.set("It is no WAVE file");
  return true;
}

bool readFormat(filesystem::File* file, FormatChunk& format, Reason& why) {
  // Reads on from byte 12, where readRiffHeader left the file: 8 bytes of chunk header and the 16
  // body bytes common to the three accepted sizes. Any extra body bytes are passed over by the
  // seek in readDataHeader.
  unsigned char bytes[24];
  if (!file->read(bytes, sizeof bytes)) return why.set("It ends inside its format chunk");
  if (std::memcmp(bytes, "fmt ", 4) != 0) return why.set("No format chunk follows the header");
  // Offsets count from the chunk's id, so the body starts at 8. The four bytes at 16 are not kept.
  format = {u32(bytes + 4),  u16(bytes + 8),  u16(bytes + 10),
            u32(bytes + 12), u16(bytes + 20), u16(bytes + 22)};
  if (format.chunkSize != 16 && format.chunkSize != 18 && format.chunkSize != 40) {
    return why.set("Its format chunk has %u bytes, not 16, 18 or 40", format.chunkSize);
  }
  if (format.formatTag != 1) return why.set("Format %u is not PCM", format.formatTag);
  if (format.channels != 1 && format.channels != 2) {
    return why.set("It has %u channels, not 1 or 2", format.channels);
  }
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
    return why.set("It has %u bits per sample, not 8 or 16", format.bitsPerSample);
  }
  unsigned frameBytes = format.channels * format.bitsPerSample / 8u;
  // A frame is at least 1 byte here (16-bit stereo: 2 * 16 / 8 = 4), so this also refuses a block
  // align of 0, by which readInfo later divides.
  if (format.blockAlign < frameBytes) {
    return why.set("Its block align %u is below a frame's %u bytes", format.blockAlign, frameBytes);
  }
  return true;
}

// The data chunk follows the format chunk (16, 18 or 40 bytes of body); its samples
// start at the returned offset.
bool readDataHeader(filesystem::File* file, const FormatChunk& format, uint32_t& size,
                    uint32_t& offset, Reason& why) {
  // The size was limited to 16, 18 or 40 by readFormat, so the sum cannot overflow: 12 + 8 + 16
  // puts the data chunk at byte 36.
  const uint32_t at = kRiffHeaderBytes + kChunkHeaderBytes + format.chunkSize;
  unsigned char bytes[kChunkHeaderBytes];
  if (!file->seek(at) || !file->read(bytes, sizeof bytes)) {
    return why.set("It ends before its data chunk at byte %u", at);
  }
  if (std::memcmp(bytes, "data", 4) != 0) {
    return why.set("The chunk at byte %u is not the data chunk", at);
  }
  size = u32(bytes + 4);
  offset = at + kChunkHeaderBytes;
  return true;
}

}  // namespace

WAVSoundReader::WAVSoundReader() : ISoundReader("wav\0", 1) {}

bool WAVSoundReader::readInfo(filesystem::File* file, SoundInfo& info) {
  if (!file) return false;
  FormatChunk format;
  uint32_t dataSize = 0;
  uint32_t dataOffset = 0;
  Reason why;
  if (!readRiffHeader(file, why) || !readFormat(file, format, why) ||
      !readDataHeader(file, format, dataSize, dataOffset, why)) {
    kavrion::log("%s: Don't load '%s'! %s", kReadInfo, file->getName().c_str(), why.text);
    return false;
  }
  // The data size is only believed as far as the file reaches.
  uint32_t available = file->getSize() - dataOffset;
  // If the header claims 5000 bytes but 1000 follow, 1000 are used, which makes 250 frames at a
  // block align of 4. The data header was read in full, so dataOffset is not past the end and the
  // subtraction above does not wrap.
  if (dataSize > available) dataSize = available;
  info.channels = format.channels;
  info.sampleRate = format.sampleRate;
  info.bitsPerSample = format.bitsPerSample;
  info.frameCount = dataSize / format.blockAlign;
  info.reader = this;
  info.decoderState = nullptr;
  info.dataOffset = dataOffset;
  return true;
}

// Nothing to free: readInfo leaves decoderState null.
void WAVSoundReader::releaseInfo(SoundInfo&) {}

uint32_t WAVSoundReader::read(filesystem::File* file, const SoundInfo& info, void* destination,
                              uint32_t first, uint32_t count) {
  if (!file || !destination) return 0;
  // Held in 64 bits so that the products with first and the frame count below do not wrap at 32
  // bits.
  uint64_t frameBytes = uint64_t(info.bitsPerSample / 8) * info.channels;
  // The sound ends with its data chunk: what follows it (a trailing chunk) is no sound.
  if (frameBytes == 0 || first >= info.frameCount) return 0;
  // first is below frameCount here, so this is at least 1. With 1000 frames, first 900 and count
  // 200, 100 frames remain to be read.
  uint64_t frames = info.frameCount - first;
  if (count < frames) frames = count;
  uint64_t offset = info.dataOffset + frameBytes * first;
  uint64_t size = file->getSize();
  if (offset >= size) return 0;
  uint64_t bytes = frameBytes * frames;
  // Cuts to whole frames when the file ends early: 10 bytes left with 4-byte frames give 8.
  if (bytes > size - offset) bytes = (size - offset) / frameBytes * frameBytes;
  if (bytes == 0 || !file->seek(uint32_t(offset))) return 0;
  // A failed read reports 0 bytes, whatever may already have reached destination.
  if (!file->read(destination, uint32_t(bytes))) return 0;
  return uint32_t(bytes);
}

}  // namespace kavrion::sound
