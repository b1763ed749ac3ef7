// Malformed and hostile sound files: a clear refusal (or a clamped, safe result),
// never a crash, a hang or a read outside the file.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "kavrion/core/Log.h"
#include "kavrion/sound/OGGSoundReader.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::sound {
namespace {

using test::MemoryTestFile;

std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.push_back(line); }

class LogCapture {
 public:
  LogCapture() {
    g_lines.clear();
    setLogHook(collect);
  }
  ~LogCapture() { setLogHook(nullptr); }
  bool has(const std::string& part) const {
    for (const auto& line : g_lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

void put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
void put16(std::string& bytes, size_t at, uint16_t value) { std::memcpy(&bytes[at], &value, 2); }
void fixRiffSize(std::string& bytes) { put32(bytes, 4, uint32_t(bytes.size() - 8)); }

std::string validWav() { return test::loadBytes(test::soundFixture("readers/stereo16_44100.wav")); }

struct WavCase {
  const char* what;
  std::string (*make)();
  bool accepted;
  const char* why;  // how the refusal's one line goes on; null when accepted
};

const WavCase kWavCases[] = {
    {"riff size one more than the file",
     [] {
       std::string b = validWav();
       put32(b, 4, uint32_t(b.size() - 7));
       return b;
     },
     false, "Its RIFF size "},
    {"riff size one less than the file",
     [] {
       std::string b = validWav();
       put32(b, 4, uint32_t(b.size() - 9));
       return b;
     },
     false, "Its RIFF size "},
    {"not RIFF",
     [] {
       std::string b = validWav();
       b[3] = 'X';
       return b;
     },
     false, "It is no RIFF file"},
    {"not WAVE",
     [] {
       std::string b = validWav();
       b[8] = 'A';
       return b;
     },
     false, "It is no WAVE file"},
    {"empty file", [] { return std::string(); }, false, "It is shorter than a RIFF header"},
    {"only the RIFF header",
     [] {
       std::string b = validWav().substr(0, 12);
       fixRiffSize(b);
       return b;
     },
     false, "It ends inside its format chunk"},
    {"no format chunk",
     [] {
       std::string b = validWav();
       b[12] = 'X';
       return b;
     },
     false, "No format chunk follows the header"},
    // Longer format chunks move the data chunk: it follows them.
    {"18-byte format chunk",
     [] {
       std::string b = validWav();
       put32(b, 16, 18);
       b.insert(36, std::string(2, '\0'));  // cbSize; the data chunk now starts at 38
       fixRiffSize(b);
       return b;
     },
     true, nullptr},
    {"40-byte format chunk",
     [] {
       std::string b = validWav();
       put32(b, 16, 40);
       b.insert(36, std::string(24, '\0'));  // the extension; the data chunk now starts at 60
       fixRiffSize(b);
       return b;
     },
     true, nullptr},
    {"LIST chunk before the data",
     [] {
       std::string b = validWav();
       std::string list("LIST\x04\0\0\0INFO", 12);
       b.insert(36, list);
       fixRiffSize(b);
       return b;
     },
     false, "The chunk at byte 36 is not the data chunk"},
    {"format chunk size 20",
     [] {
       std::string b = validWav();
       put32(b, 16, 20);
       return b;
     },
     false, "Its format chunk has 20 bytes, not 16, 18 or 40"},
    {"float samples",
     [] {
       std::string b = validWav();
       put16(b, 20, 3);
       return b;
     },
     false, "Format 3 is not PCM"},
    {"six channels",
     [] {
       std::string b = validWav();
       put16(b, 22, 6);
       return b;
     },
     false, "It has 6 channels, not 1 or 2"},
    {"no channels",
     [] {
       std::string b = validWav();
       put16(b, 22, 0);
       return b;
     },
     false, "It has 0 channels, not 1 or 2"},
    {"24 bits",
     [] {
       std::string b = validWav();
       put16(b, 34, 24);
       return b;
     },
     false, "It has 24 bits per sample, not 8 or 16"},
    {"block align too small",
     [] {
       std::string b = validWav();
       put16(b, 32, 2);
       return b;
     },
     false, "Its block align 2 is below a frame's 4 bytes"},
    {"block align zero",
     [] {
       std::string b = validWav();
       put16(b, 32, 0);
       return b;
     },
     false, "Its block align 0 is below a frame's 4 bytes"},
    {"no data chunk header",
     [] {
       std::string b = validWav().substr(0, 40);
       fixRiffSize(b);
       return b;
     },
     false, "It ends before its data chunk"},
    {"data size beyond the file",
     [] {
       std::string b = validWav();
       put32(b, 40, 0xFFFFFFF0u);
       return b;
     },
     true, nullptr},
    // What follows the data chunk is no sound.
    {"trailing chunk after the data",
     [] {
       std::string b = validWav();
       b += std::string("LIST\x08\0\0\0INFOtext", 16);
       fixRiffSize(b);
       return b;
     },
     true, nullptr},
};

class SoundWavMalformedTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(SoundWavMalformedTest, RefusesOrClamps) {
  const WavCase& c = GetParam();
  std::string bytes = c.make();
  MemoryTestFile file(bytes, "bad.wav");
  WAVSoundReader reader;
  SoundInfo info;
  LogCapture log;
  EXPECT_EQ(reader.readInfo(&file, info), c.accepted) << c.what;
  if (c.why) {
    ASSERT_EQ(g_lines.size(), 1u) << c.what;
    const std::string line =
        std::string("kavrion::sound::WAVSoundReader::readInfo: Don't load 'bad.wav'! ") + c.why;
    EXPECT_EQ(g_lines[0].rfind(line, 0), 0u) << c.what << ": " << g_lines[0];
  } else {
    EXPECT_TRUE(g_lines.empty()) << c.what << ": " << g_lines.front();
  }
  if (!c.accepted) return;
  // The data size is believed only as far as the file reaches.
  uint32_t frameBytes = info.channels * info.bitsPerSample / 8;
  EXPECT_LE(uint64_t(info.frameCount) * frameBytes, bytes.size() - info.dataOffset) << c.what;
  std::vector<char> out(size_t(info.frameCount) * frameBytes);
  EXPECT_EQ(reader.read(&file, info, out.data(), 0, info.frameCount), out.size());
  // The samples are the data chunk's, wherever the format chunk left it.
  EXPECT_EQ(std::string(out.data(), out.size()), bytes.substr(info.dataOffset, out.size()))
      << c.what;
  // A read ends with the sound's last frame, whatever the file holds after it.
  std::vector<char> tail(size_t(10) * frameBytes, '\x55');
  EXPECT_EQ(reader.read(&file, info, tail.data(), info.frameCount - 1, 10), frameBytes) << c.what;
  EXPECT_EQ(tail[frameBytes], '\x55') << c.what;
  EXPECT_EQ(reader.read(&file, info, tail.data(), info.frameCount, 10), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(SoundCases, SoundWavMalformedTest, ::testing::ValuesIn(kWavCases),
                         [](const ::testing::TestParamInfo<WavCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST(SoundWavReadBoundsTest, RunsPastTheEndReadOnlyWhatIsThere) {
  std::string bytes = validWav();
  MemoryTestFile file(bytes, "x.wav");
  WAVSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  std::vector<char> out(400 * 4, '\x55');
  // 100 frames remain after frame frameCount - 100; the rest stays untouched.
  EXPECT_EQ(reader.read(&file, info, out.data(), info.frameCount - 100, 400), 400u);
  EXPECT_EQ(out[400], '\x55');
  EXPECT_EQ(reader.read(&file, info, out.data(), 0xFFFFFFFFu, 0xFFFFFFFFu), 0u);
  EXPECT_EQ(reader.read(&file, info, nullptr, 0, 10), 0u);
}

// ---- Ogg Vorbis

std::string validOgg() { return test::loadBytes(test::soundFixture("readers/long_22050.ogg")); }

// Reads fail from a byte offset on, like a disk that breaks in the middle of a file.
class BreakingFile : public MemoryTestFile {
 public:
  BreakingFile(std::string bytes, uint32_t breakAt)
      : MemoryTestFile(std::move(bytes), "break.ogg"), breakAt_(breakAt) {}
  bool read(void* destination, uint32_t n) override {
    if (broken && uint64_t(position_) + n > breakAt_) return false;
    return MemoryTestFile::read(destination, n);
  }
  bool broken = false;

 private:
  uint32_t breakAt_;
};

TEST(SoundOggMalformedTest, TruncatedHeadersAreRefused) {
  std::string ogg = validOgg();
  for (size_t size : {size_t(0), size_t(27), size_t(58), size_t(200), size_t(1000), size_t(3380)}) {
    MemoryTestFile file(ogg.substr(0, size), "cut.ogg");
    OGGSoundReader reader;
    SoundInfo info;
    EXPECT_FALSE(reader.readInfo(&file, info)) << size;
    EXPECT_EQ(info.decoderState, nullptr) << size;
  }
}

// Two files one after the other: a chain of two Ogg streams. Found by fuzzing:
// when a later link is damaged, libvorbisfile's opening of the chain fails without
// freeing that link's headers, so the reader refuses every chain before the open.
std::string chain(bool damageSecondLink) {
  std::string second = test::loadBytes(test::soundFixture("readers/stereo_44100.ogg"));
  // Inside the second link's setup headers: that page fails its checksum.
  if (damageSecondLink) second[58 + 100] = static_cast<char>(second[58 + 100] ^ 0x5A);
  return test::loadBytes(test::soundFixture("readers/mono_22050.ogg")) + second;
}

TEST(SoundOggMalformedTest, ChainsAreRefused) {
  for (bool damaged : {false, true}) {
    MemoryTestFile file(chain(damaged), "chain.ogg");
    OGGSoundReader reader;
    SoundInfo info;
    LogCapture log;
    EXPECT_FALSE(reader.readInfo(&file, info)) << damaged;
    EXPECT_EQ(info.decoderState, nullptr);
    EXPECT_EQ(g_lines, std::vector<std::string>{"kavrion::sound::OGGSoundReader::readInfo: "
                                                "'chain.ogg' is a chain of Ogg streams, which "
                                                "is not supported"});
  }
}

TEST(SoundOggMalformedTest, GarbageAndOtherFormatsAreRefused) {
  OGGSoundReader reader;
  for (std::string bytes : {std::string(5000, '\xAB'), validWav(), std::string("OggS")}) {
    MemoryTestFile file(bytes, "x.ogg");
    SoundInfo info;
    EXPECT_FALSE(reader.readInfo(&file, info));
  }
}

// Found by fuzzing: reading this damaged file in runs of 4096 frames, each run
// seeking to its first frame with libvorbisfile's frame-exact seek, left the
// decoder in a state where the third run moved memory with a negative length.
TEST(SoundOggMalformedTest, RunsOverADamagedFileStayInsideTheirBuffers) {
  std::string bytes = test::loadBytes(std::string(ORVU_TEST_SOURCE_DIR) +
                                      "/tests/fuzz/regressions/ogg/seek-after-damaged-page.ogg");
  ASSERT_FALSE(bytes.empty()) << "regression input missing";
  MemoryTestFile file(bytes, "damaged.ogg");
  OGGSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  const uint32_t run = 4096;
  std::vector<char> out(size_t(run) * info.channels * 2);
  LogCapture log;
  for (uint32_t first = 0; first < info.frameCount; first += run) {
    uint32_t got = reader.read(&file, info, out.data(), first, run);
    ASSERT_LE(got, out.size());
    if (got < out.size()) break;
  }
  EXPECT_TRUE(log.has("kavrion::sound::OGGSoundReader::read: "));
  reader.releaseInfo(info);
}

TEST(SoundOggMalformedTest, EndingEarlyLogsAndLeavesTheRestUntouched) {
  // Cut inside the third audio page: the file opens with the length of the pages
  // that are whole, and a longer read meets the end.
  std::string ogg = test::loadBytes(test::soundFixture("readers/long_22050.ogg"));
  ASSERT_GT(ogg.size(), 9000u);
  MemoryTestFile file(ogg.substr(0, 9000), "short.ogg");
  OGGSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  EXPECT_GT(info.frameCount, 0u);
  EXPECT_LT(info.frameCount, 44100u);
  LogCapture log;
  const uint32_t asked = 44100;
  std::vector<char> out(asked * 2, '\x55');
  uint32_t bytes = reader.read(&file, info, out.data(), 0, asked);
  EXPECT_TRUE(log.has(
      "kavrion::sound::OGGSoundReader::read: eof reached during reading the file 'short.ogg'"));
  EXPECT_GE(bytes, info.frameCount * 2u);
  EXPECT_LT(bytes, out.size());
  for (size_t i = bytes; i < out.size(); ++i) ASSERT_EQ(out[i], '\x55') << i;
  reader.releaseInfo(info);
  EXPECT_EQ(info.decoderState, nullptr);
}

TEST(SoundOggMalformedTest, FailingFileEndsTheRead) {
  std::string ogg = validOgg();
  BreakingFile file(ogg, 11000);  // inside the last audio page
  OGGSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  file.broken = true;
  LogCapture log;
  std::vector<char> out(size_t(info.frameCount) * 2, '\x55');
  uint32_t bytes = reader.read(&file, info, out.data(), 0, info.frameCount);
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, out.size());
  // libvorbisfile reports a failed read as the end of the stream.
  EXPECT_TRUE(log.has(
      "kavrion::sound::OGGSoundReader::read: eof reached during reading the file 'break.ogg'"));
  for (size_t i = bytes; i < out.size(); ++i) ASSERT_EQ(out[i], '\x55') << i;
  reader.releaseInfo(info);
}

TEST(SoundOggCallbacksTest, ReadClipsAtTheEndAndReturnsZeroOnFailure) {
  MemoryTestFile file("0123456789", "c.ogg");
  char buffer[16] = {};
  EXPECT_EQ(oggcallbacks::read(buffer, 1, 4, &file), 4u);
  EXPECT_EQ(oggcallbacks::read(buffer, 1, 16, &file), 6u);  // clipped to what is left
  EXPECT_EQ(oggcallbacks::read(buffer, 1, 16, &file), 0u);
  EXPECT_EQ(errno, 0);  // the end of the file, not an error
  EXPECT_EQ(oggcallbacks::read(nullptr, 1, 4, &file), 0u);
  EXPECT_EQ(oggcallbacks::read(buffer, 1, 4, nullptr), 0u);
  EXPECT_EQ(oggcallbacks::read(buffer, 0, 4, &file), 0u);
  file.seek(0);
  file.failReads = true;
  EXPECT_EQ(oggcallbacks::read(buffer, 1, 4, &file), 0u);
  EXPECT_NE(errno, 0);  // libvorbisfile tells the failure from the end by errno
}

struct SeekCase {
  uint32_t from;
  int64_t offset;
  int whence;
  int result;
  uint32_t position;
};

TEST(SoundOggCallbacksTest, SeekStaysInsideTheFile) {
  const SeekCase cases[] = {
      {0, 4, SEEK_SET, 0, 4},
      {4, 3, SEEK_CUR, 0, 7},
      {4, -4, SEEK_CUR, 0, 0},
      {4, -5, SEEK_CUR, -1, 4},
      {0, -3, SEEK_END, 0, 7},
      {0, 0, SEEK_END, 0, 10},
      {0, 1, SEEK_END, -1, 0},
      {0, 11, SEEK_SET, -1, 0},
      {0, -1, SEEK_SET, -1, 0},
      {0, int64_t(1) << 32, SEEK_SET, -1, 0},
      {3, INT64_MAX, SEEK_CUR, -1, 3},
      {3, INT64_MIN, SEEK_CUR, -1, 3},
      {0, 0, 7, -1, 0},
  };
  for (const SeekCase& c : cases) {
    MemoryTestFile file("0123456789", "s.ogg");
    file.seek(c.from);
    EXPECT_EQ(oggcallbacks::seek(&file, c.offset, c.whence), c.result)
        << c.offset << " " << c.whence;
    EXPECT_EQ(file.getPosition(), c.position) << c.offset << " " << c.whence;
    EXPECT_EQ(oggcallbacks::tell(&file), long(c.position));
  }
  EXPECT_EQ(oggcallbacks::seek(nullptr, 0, SEEK_SET), -1);
  EXPECT_EQ(oggcallbacks::tell(nullptr), -1);
  EXPECT_EQ(oggcallbacks::close(nullptr), -1);
  MemoryTestFile file("x", "x.ogg");
  EXPECT_EQ(oggcallbacks::close(&file), 0);
}

}  // namespace
}  // namespace kavrion::sound
