#pragma once
// A sound file format: recognises a file, reports the sound's format and length,
// and decodes any run of frames into a caller's buffer as PCM. Readers read only
// through filesystem::File, so sounds inside packages work like loose files.
#include <cstdint>

namespace kavrion::filesystem {
class File;
}

namespace kavrion::sound {

class ISoundReader;

// A frame is one sample for every channel: channels * bitsPerSample / 8 bytes.
struct SoundInfo {
  uint32_t channels = 0;           // 1 or 2
  uint32_t sampleRate = 0;         // frames per second
  uint32_t bitsPerSample = 0;      // 8 (unsigned) or 16 (signed)
  uint32_t frameCount = 0;         // 0 when unknown
  ISoundReader* reader = nullptr;  // the reader that filled it
  void* decoderState = nullptr;    // reader-owned until releaseInfo
  uint32_t dataOffset = 0;         // where the samples start, for readers that read in place
};

// Readers keep no state between calls beyond SoundInfo::decoderState. They run on
// the main thread (inside the sound driver's lock while an instance is created);
// releaseInfo may run on the driver's worker thread.
class ISoundReader {
 public:
  virtual ~ISoundReader();

  // Fills a zeroed info when the file is of this format; false (info to be
  // discarded, nothing to release) otherwise. The file's position is undefined
  // afterwards.
  virtual bool readInfo(filesystem::File* file, SoundInfo& info) = 0;
  // Frees what readInfo kept in info.decoderState (nothing for most formats).
  virtual void releaseInfo(SoundInfo& info) = 0;
  // Decodes count frames from frame first into destination, which has room for
  // count frames. Returns the bytes written; what lies past them is left untouched.
  virtual uint32_t read(filesystem::File* file, const SoundInfo& info, void* destination,
                        uint32_t first, uint32_t count) = 0;

  // The file extensions the reader is known by (for identification only; reader
  // choice does not use them). Null past the end.
  uint32_t getExtensionCount() const { return extensionCount_; }
  const char* getExtension(uint32_t index) const;

 protected:
  // extensions: NUL-terminated names ended by an empty name, e.g. "ogg\0".
  ISoundReader(const char* extensions, uint32_t count);

 private:
  const char* extensions_;
  uint32_t extensionCount_;
};

}  // namespace kavrion::sound
