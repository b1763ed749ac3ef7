// The Ogg Vorbis and WAV readers over fixtures made by sox and oggenc: format and
// length as the source, partial reads at the right offset.
#include <gtest/gtest.h>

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

// Runs each sound fixture through the reader its extension calls for and checks the reported
// format, the frame count and the bytes a read delivers. A test body calls readInfo first: it
// fills info_, from which frameBytes() sizes the buffers that readFrames() hands to the same
// reader. WAV results are compared with the raw file bytes, Ogg results with a slice of a complete
// decode. The single tests at the end build their own file and reader to check exact WAV offsets,
// unsigned 8-bit samples and the extension lists.
struct Fixture {
  const char* name;
  uint32_t channels;
  uint32_t sampleRate;
  // Ogg rows have 16 here because Vorbis stores no sample width; it is the width of the decoded
  // output.
  uint32_t bits;
  // A stereo frame counts once: 2205 frames of 16-bit stereo take 8820 bytes.
  uint32_t frames;
};

// As the fixture script makes them: sox's length in seconds x the rate.
const Fixture kFixtures[] = {
    {"mono8_22050.wav", 1, 22050, 8, 2205},     {"stereo8_22050.wav", 2, 22050, 8, 2205},
    {"mono16_44100.wav", 1, 44100, 16, 2205},   {"stereo16_44100.wav", 2, 44100, 16, 2205},
    {"stereo16_22050.wav", 2, 22050, 16, 2205}, {"mono_22050.ogg", 1, 22050, 16, 4410},
    {"stereo_44100.ogg", 2, 44100, 16, 4410},   {"long_22050.ogg", 1, 22050, 16, 44100},
};

// The length check keeps size() - 4 from wrapping on short names. The match is case-sensitive.
bool isOgg(const std::string& name) {
  return name.size() > 4 && name.substr(name.size() - 4) == ".ogg";
}

class SoundReaderTest : public ::testing::TestWithParam<Fixture> {
 protected:
  // Opens no sound: info_ stays unfilled until the test body calls readInfo, so a test can also
  // leave it alone.
  void SetUp() override {
    bytes_ = test::loadBytes(test::soundFixture(std::string("readers/") + GetParam().name));
    ASSERT_FALSE(bytes_.empty()) << "fixture missing: " << GetParam().name;
    file_ = new MemoryTestFile(bytes_, GetParam().name);
    // The two reader pointers share no type of their own, so one is cast to the interface and the
    // other converts to it.
    reader_ = isOgg(GetParam().name) ? static_cast<ISoundReader*>(&ogg_) : &wav_;
  }
  void TearDown() override {
    // Only a successful readInfo leaves a reader to release here. The release runs while the file
    // still exists.
    if (info_.reader) info_.reader->releaseInfo(info_);
    delete file_;
  }

  // Frames [first, first + count) as the reader delivers them.
  std::vector<char> readFrames(uint32_t first, uint32_t count) {
    // Needs a filled info_, since the buffer size comes from it. A short read fails the test but
    // still returns the whole buffer.
    std::vector<char> out(size_t(count) * frameBytes());
    uint32_t bytes = reader_->read(file_, info_, out.data(), first, count);
    EXPECT_EQ(bytes, out.size());
    return out;
  }
  // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes; 8-bit mono gives 1.
  uint32_t frameBytes() const { return info_.channels * info_.bitsPerSample / 8; }

  std::string bytes_;
  MemoryTestFile* file_ = nullptr;
  OGGSoundReader ogg_;
  WAVSoundReader wav_;
  ISoundReader* reader_ = nullptr;
  SoundInfo info_;
};

TEST_P(SoundReaderTest, ReportsTheSourceFormatAndLength) {
  const Fixture& f = GetParam();
  ASSERT_TRUE(reader_->readInfo(file_, info_));
  EXPECT_EQ(info_.channels, f.channels);
  EXPECT_EQ(info_.sampleRate, f.sampleRate);
  EXPECT_EQ(info_.bitsPerSample, f.bits);
  EXPECT_EQ(info_.frameCount, f.frames);
  EXPECT_EQ(info_.reader, reader_);
  // Only the Ogg reader keeps decoder state between calls.
  EXPECT_EQ(info_.decoderState != nullptr, isOgg(f.name));
}

TEST_P(SoundReaderTest, PartialReadLandsAtItsOffset) {
  ASSERT_TRUE(reader_->readInfo(file_, info_));
  // Frames 1000 to 1299 lie inside even the shortest fixture, which has 2205.
  const uint32_t first = 1000;
  const uint32_t count = 300;
  std::vector<char> part = readFrames(first, count);
  std::vector<char> expected;
  if (isOgg(GetParam().name)) {
    // This read comes after the partial one, so the decoder must also find its way back to frame
    // 0.
    std::vector<char> whole = readFrames(0, info_.frameCount);
    expected.assign(whole.begin() + first * frameBytes(),
                    whole.begin() + (first + count) * frameBytes());
  } else {
    // For 16-bit stereo, frame 1000 starts 4000 bytes into the data and 300 frames span 1200
    // bytes.
    size_t offset = WAVSoundReader::kDataOffset + size_t(first) * frameBytes();
    expected.assign(bytes_.begin() + offset, bytes_.begin() + offset + count * frameBytes());
  }
  EXPECT_EQ(part, expected);
}

TEST_P(SoundReaderTest, OtherReaderRefusesTheFile) {
  ISoundReader* other = isOgg(GetParam().name) ? static_cast<ISoundReader*>(&wav_) : &ogg_;
  // A local info keeps info_ untouched, so TearDown has nothing to release.
  SoundInfo info;
  EXPECT_FALSE(other->readInfo(file_, info));
  EXPECT_EQ(info.decoderState, nullptr);
}

INSTANTIATE_TEST_SUITE_P(SoundFixtures, SoundReaderTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           // Test names may not contain a dot: mono_22050.ogg becomes
                           // mono_22050_ogg.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

TEST(SoundWavReaderTest, StereoFramesTenToNineteenReadFortyBytesFromOffset84) {
  // 2 channels, 16 bits, a 4000-byte data chunk: 1000 frames; frames 10..19 are
  // the 40 bytes at offset 84.
  std::string wav = test::loadBytes(test::soundFixture("readers/stereo16_44100.wav"));
  // Without this much data, resize would pad with zeros instead of cutting.
  ASSERT_GE(wav.size(), 44u + 4000u);
  wav.resize(44 + 4000);
  // The RIFF size leaves out its own 8-byte header: 4044 - 8 = 4036. Both sizes must match the
  // shortened file.
  uint32_t riff = uint32_t(wav.size() - 8);
  uint32_t data = 4000;
  std::memcpy(&wav[4], &riff, 4);
  std::memcpy(&wav[40], &data, 4);
  MemoryTestFile file(wav, "example.wav");
  WAVSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  EXPECT_EQ(info.frameCount, 1000u);
  char out[40];
  EXPECT_EQ(reader.read(&file, info, out, 10, 10), 40u);
  EXPECT_EQ(std::string(out, 40), wav.substr(84, 40));
}

TEST(SoundWavReaderTest, EightBitSamplesComeUnsignedAsStored) {
  std::string wav = test::loadBytes(test::soundFixture("readers/mono8_22050.wav"));
  MemoryTestFile file(wav, "mono8.wav");
  WAVSoundReader reader;
  SoundInfo info;
  ASSERT_TRUE(reader.readInfo(&file, info));
  std::vector<char> out(info.frameCount);
  EXPECT_EQ(reader.read(&file, info, out.data(), 0, info.frameCount), info.frameCount);
  EXPECT_EQ(std::string(out.begin(), out.end()), wav.substr(44, info.frameCount));
  // Unsigned samples of a sine centre on 128.
  double sum = 0;
  // char may be signed; without the cast, samples from 128 up would count as negative and pull the
  // mean away from 128.
  for (char c : out) sum += uint8_t(c);
  EXPECT_NEAR(sum / out.size(), 128.0, 2.0);
}

TEST(SoundReaderExtensionsTest, EachReaderNamesItsExtension) {
  OGGSoundReader ogg;
  WAVSoundReader wav;
  EXPECT_EQ(ogg.getExtensionCount(), 1u);
  EXPECT_STREQ(ogg.getExtension(0), "ogg");
  // An index past the last extension gives null, not an empty string.
  EXPECT_EQ(ogg.getExtension(1), nullptr);
  EXPECT_STREQ(wav.getExtension(0), "wav");
  EXPECT_EQ(wav.getExtension(7), nullptr);
}

}  // namespace
}  // namespace kavrion::sound
