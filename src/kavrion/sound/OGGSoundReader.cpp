// kavrion::sound::OGGSoundReader: Ogg Vorbis decoding over the engine's files.
#include "kavrion/sound/OGGSoundReader.h"

#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"

namespace kavrion::sound {

namespace oggcallbacks {

size_t read(void* buffer, size_t size, size_t count, void* file) {
  // libvorbisfile tells a failed read from the end of the file by errno.
  errno = 0;
  auto* source = static_cast<filesystem::File*>(file);
  uint64_t wanted = uint64_t(size) * count;
  if (!buffer || !source || wanted == 0) return 0;
  uint64_t left = source->getSize() - source->getPosition();
  uint32_t n = uint32_t(wanted < left ? wanted : left);
  if (n == 0) return 0;
  if (!source->read(buffer, n)) {
    errno = EIO;
    return 0;
  }
  return n;
}

int seek(void* file, int64_t offset, int whence) {
  auto* source = static_cast<filesystem::File*>(file);
  if (!source) return -1;
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = source->getPosition();
  } else if (whence == SEEK_END) {
    base = source->getSize();
  } else if (whence != SEEK_SET) {
    return -1;
  }
  // Offsets come from the stream: refuse what would wrap or leave the file.
  if (offset > INT64_MAX - base || offset < -base) return -1;
  int64_t target = base + offset;
  if (target > int64_t(source->getSize())) return -1;
  return source->seek(uint32_t(target)) ? 0 : -1;
}

int close(void* file) { return file ? 0 : -1; }

long tell(void* file) {
  auto* source = static_cast<filesystem::File*>(file);
  return source ? long(source->getPosition()) : -1;
}

}  // namespace oggcallbacks

namespace {
const ov_callbacks kCallbacks = {oggcallbacks::read, oggcallbacks::seek, oggcallbacks::close,
                                 oggcallbacks::tell};

void closeDecoder(OggVorbis_File* decoder) {
  ov_clear(decoder);
  delete decoder;
}
}  // namespace

OGGSoundReader::OGGSoundReader() : ISoundReader("ogg\0", 1) {}

bool OGGSoundReader::readInfo(filesystem::File* file, SoundInfo& info) {
  if (!file || !file->seek(0)) return false;
  // The decoder lives on the heap from the start: its state points into itself.
  auto* decoder = new OggVorbis_File();
  if (ov_open_callbacks(file, decoder, nullptr, 0, kCallbacks) < 0) {
    closeDecoder(decoder);
    return false;
  }
  vorbis_info* vi = ov_info(decoder, -1);
  if (!vi) {
    closeDecoder(decoder);
    return false;
  }
  if (vi->channels != 1 && vi->channels != 2) {
    kavrion::log("%s: %d channels in '%s' are not supported",
                 "kavrion::sound::OGGSoundReader::readInfo", vi->channels, file->getName().c_str());
    closeDecoder(decoder);
    return false;
  }
  info.channels = uint32_t(vi->channels);
  info.sampleRate = uint32_t(vi->rate);
  info.bitsPerSample = 16;
  info.frameCount = 0;
  if (ov_seekable(decoder)) {
    ogg_int64_t total = ov_pcm_total(decoder, -1);
    if (total >= 0) info.frameCount = uint32_t(uint64_t(total));
  }
  info.reader = this;
  info.decoderState = decoder;
  return true;
}

void OGGSoundReader::releaseInfo(SoundInfo& info) {
  if (info.decoderState) closeDecoder(static_cast<OggVorbis_File*>(info.decoderState));
  info.decoderState = nullptr;
}

uint32_t OGGSoundReader::read(filesystem::File* file, const SoundInfo& info, void* destination,
                              uint32_t first, uint32_t count) {
  constexpr const char* kWhere = "kavrion::sound::OGGSoundReader::read";
  auto* decoder = static_cast<OggVorbis_File*>(info.decoderState);
  if (!decoder || !destination || ov_pcm_seek(decoder, first) != 0) return 0;
  uint64_t bytes = uint64_t(info.channels) * info.bitsPerSample * count / 8;
  if (bytes > UINT32_MAX) bytes = UINT32_MAX;
  auto* out = static_cast<char*>(destination);
  uint64_t done = 0;
  const char* name = file ? file->getName().c_str() : "";
  while (done < bytes) {
    uint64_t left = bytes - done;
    int length = left < uint64_t(INT_MAX) ? int(left) : INT_MAX;
    int stream = 0;
    long n = ov_read(decoder, out + done, length, 0, 2, 1, &stream);
    if (n == 0) {
      kavrion::log("%s: eof reached during reading the file '%s'", kWhere, name);
      break;
    }
    // Any negative result ends the read: it is an error code, never a byte count.
    if (n < 0 || n > length) {
      kavrion::log("%s: error occurred during reading the file '%s'", kWhere, name);
      break;
    }
    done += uint64_t(n);
  }
  return uint32_t(done);
}

}  // namespace kavrion::sound
