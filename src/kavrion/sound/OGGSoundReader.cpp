// kavrion::sound::OGGSoundReader: Ogg Vorbis decoding over the engine's files.
#include "kavrion/sound/OGGSoundReader.h"

#include <ogg/ogg.h>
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

// libvorbisfile's frame-exact seek (ov_pcm_seek) can leave its stream state
// inconsistent on a damaged file, and the next ov_read then moves memory with a
// negative length inside libogg. The reader never calls it: it rewinds to the
// start (ov_raw_seek to 0) and decodes forward, counting the frames itself. The
// sound system reads each sound whole from frame 0, so this costs nothing there.
struct Decoder {
  static constexpr uint64_t kUnknown = UINT64_MAX;

  OggVorbis_File file{};
  uint64_t frame = kUnknown;  // the next frame ov_read gives; unknown until a rewind
};

// libvorbisfile opens a chained stream (logical streams one after the other, each
// starting with its own header pages) by bisecting it link by link, and when a
// later link turns out damaged it fails without freeing that link's headers. The
// engine's sounds are single streams, so a header page after audio pages refuses
// the file before libvorbisfile sees it. The file is left at position 0.
bool isChained(filesystem::File* file) {
  constexpr uint32_t kChunk = 4096;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_page page;
  bool audio = false, chained = false;
  uint32_t left = file->getSize();
  while (!chained) {
    int found = ogg_sync_pageout(&sync, &page);
    if (found > 0) {
      if (ogg_page_bos(&page)) {
        chained = audio;
      } else {
        audio = true;
      }
      continue;
    }
    if (found < 0) continue;  // bytes skipped up to the next page
    uint32_t n = left < kChunk ? left : kChunk;
    char* buffer = n ? ogg_sync_buffer(&sync, n) : nullptr;
    if (!buffer || !file->read(buffer, n)) break;
    ogg_sync_wrote(&sync, n);
    left -= n;
  }
  ogg_sync_clear(&sync);
  file->seek(0);
  return chained;
}

void closeDecoder(Decoder* decoder) {
  ov_clear(&decoder->file);
  delete decoder;
}

// Decodes into destination until bytes are done, the stream ends or fails; logs
// why it stopped early. Returns the bytes decoded.
uint64_t decode(Decoder& d, char* destination, uint64_t bytes, const char* name) {
  constexpr const char* kWhere = "kavrion::sound::OGGSoundReader::read";
  uint64_t done = 0;
  while (done < bytes) {
    uint64_t left = bytes - done;
    int length = left < uint64_t(INT_MAX) ? int(left) : INT_MAX;
    int stream = 0;
    long n = ov_read(&d.file, destination + done, length, 0, 2, 1, &stream);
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
  return done;
}

// Moves the decoder to frame first; false when the rewind fails or the stream
// ends before it.
bool moveTo(Decoder& d, uint64_t first, uint32_t frameBytes, const char* name) {
  if (d.frame == first) return true;
  if (d.frame > first) {
    if (ov_raw_seek(&d.file, 0) != 0) return false;
    d.frame = 0;
  }
  char skipped[4096];
  const uint64_t chunk = sizeof skipped / frameBytes * frameBytes;
  while (d.frame < first) {
    uint64_t want = (first - d.frame) * frameBytes;
    uint64_t got = decode(d, skipped, want < chunk ? want : chunk, name);
    d.frame += got / frameBytes;
    if (got < (want < chunk ? want : chunk)) return false;
  }
  return true;
}
}  // namespace

OGGSoundReader::OGGSoundReader() : ISoundReader("ogg\0", 1) {}

bool OGGSoundReader::readInfo(filesystem::File* file, SoundInfo& info) {
  if (!file || !file->seek(0)) return false;
  if (isChained(file)) {
    kavrion::log("%s: '%s' is a chain of Ogg streams, which is not supported",
                 "kavrion::sound::OGGSoundReader::readInfo", file->getName().c_str());
    return false;
  }
  // The decoder lives on the heap from the start: its state points into itself.
  auto* decoder = new Decoder();
  if (ov_open_callbacks(file, &decoder->file, nullptr, 0, kCallbacks) < 0) {
    closeDecoder(decoder);
    return false;
  }
  vorbis_info* vi = ov_info(&decoder->file, -1);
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
  if (ov_seekable(&decoder->file)) {
    ogg_int64_t total = ov_pcm_total(&decoder->file, -1);
    if (total >= 0) info.frameCount = uint32_t(uint64_t(total));
  }
  info.reader = this;
  info.decoderState = decoder;
  return true;
}

void OGGSoundReader::releaseInfo(SoundInfo& info) {
  if (info.decoderState) closeDecoder(static_cast<Decoder*>(info.decoderState));
  info.decoderState = nullptr;
}

uint32_t OGGSoundReader::read(filesystem::File* file, const SoundInfo& info, void* destination,
                              uint32_t first, uint32_t count) {
  auto* decoder = static_cast<Decoder*>(info.decoderState);
  const uint32_t frameBytes = info.channels * info.bitsPerSample / 8;
  if (!decoder || !destination || frameBytes == 0) return 0;
  const char* name = file ? file->getName().c_str() : "";
  if (!moveTo(*decoder, first, frameBytes, name)) return 0;
  uint64_t bytes = uint64_t(frameBytes) * count;
  if (bytes > UINT32_MAX) bytes = UINT32_MAX;
  uint64_t done = decode(*decoder, static_cast<char*>(destination), bytes, name);
  decoder->frame += done / frameBytes;
  return uint32_t(done);
}

}  // namespace kavrion::sound
