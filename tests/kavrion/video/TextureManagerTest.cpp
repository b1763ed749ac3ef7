// File textures and the textures manager over in-memory files and a small test
// reader: shared loads and use counts, release and the driver, missing and refused
// files, format substitution with converted pixels, copies of software textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/FileBasedTexture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "support/MemoryProvider.h"
#include "support/RecordingDriver.h"

namespace kavrion::video {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// "tst" images: "TST1", then width, height, mip levels and format as int32, then
// every level's rows in the file's format.
Bytes tstImage(int32_t width, int32_t height, int32_t mips, PixelFormat format, const Bytes& pixels) {
  Bytes out = {'T', 'S', 'T', '1'};
  for (int32_t v : {width, height, mips, static_cast<int32_t>(format)}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

class TstReader : public IImageReader {
 public:
  TstReader() : IImageReader("tst\0") {}

  bool readInfo(filesystem::File* file, ImageInfo& info) override {
    if (std::strcmp(filesystem::getExtension(file->getName().c_str()), "tst") != 0) return false;
    uint8_t header[20];
    if (!file->seek(0) || !file->read(header, sizeof header) || std::memcmp(header, "TST1", 4) != 0) {
      return false;
    }
    int32_t v[4];
    std::memcpy(v, header + 4, sizeof v);
    info = {v[0], v[1], v[2], static_cast<PixelFormat>(v[3])};
    return true;
  }

  // Converts each level from the file's format into info's, as the engine's readers do.
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override {
    ++reads;
    requested = info.format;
    ImageInfo stored;
    if (!surfaces || !readInfo(file, stored)) return false;
    uint32_t next = 0;
    for (int32_t level = 0; level < stored.mipLevels && next < count; ++level) {
      uint32_t w = std::max(1, stored.width >> level), h = std::max(1, stored.height >> level);
      Bytes pixels(levelBytes(stored.format, w, h));
      if (!file->read(pixels.data(), static_cast<uint32_t>(pixels.size()))) return false;
      const LockedLevel& entry = surfaces->entries[next];
      if (entry.level != static_cast<uint32_t>(level)) continue;
      convertPixels(stored.format, pixels.data(), levelRowBytes(stored.format, w), info.format,
                    static_cast<uint8_t*>(entry.bits), static_cast<uint64_t>(entry.pitch), w, h);
      ++next;
    }
    return true;
  }

  int reads = 0;
  PixelFormat requested = kFormatNone;
};

// A recording driver that holds what it registers, as the Direct3D drivers do.
class HoldingDriver : public test::RecordingDriver {
 public:
  bool addTexture(Texture* texture) override {
    RecordingDriver::addTexture(texture);
    if (!texture) return false;
    texture->retain();
    held.push_back(texture);
    return true;
  }
  bool hasTexture(Texture* texture) override {
    RecordingDriver::hasTexture(texture);
    return std::find(held.begin(), held.end(), texture) != held.end();
  }
  void removeTexture(Texture* texture) override {
    RecordingDriver::removeTexture(texture);
    auto it = std::find(held.begin(), held.end(), texture);
    if (it == held.end()) return;
    held.erase(it);
    texture->release();
  }
  void listTextures(std::vector<Texture*>& out) override {
    RecordingDriver::listTextures(out);
    for (Texture* texture : held) {
      texture->retain();
      out.push_back(texture);
    }
  }
  bool holds(const Texture* texture) const {
    return std::find(held.begin(), held.end(), texture) != held.end();
  }
  std::vector<Texture*> held;
};

Lines g_log;
void keepLine(const char* line) { g_log.emplace_back(line); }

// Four texels of each format the tests load, level 0 only.
const Bytes kArgbTexels = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80,
                           0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF};

class TextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    setLogHook(keepLine);
    put("a.tst", tstImage(2, 2, 1, kFormatA8R8G8B8, kArgbTexels));
    put("notes.txt", {'h', 'i'});
    ASSERT_TRUE(filesystem::addProvider(&files_));
    ASSERT_TRUE(addImageReader(&reader_));
  }
  void TearDown() override {
    shutdown();
    removeImageReader(&reader_);
    filesystem::removeProvider(&files_);
    setLogHook(nullptr);
  }
  // The facade over the driver, with an identity substitution table and a 64 x 64
  // largest texture.
  void start(IDriver* driver) {
    ASSERT_TRUE(startDriverWith(driver, Settings()));
    Caps& caps = capsRecord();
    for (int32_t f = 0; f < kPixelFormatCount; ++f) caps.formatSubstitute[f] = static_cast<uint32_t>(f);
    caps.maxTextureWidth = caps.maxTextureHeight = 64;
    g_log.clear();
  }
  HoldingDriver* startHolding() {
    auto* driver = new HoldingDriver();
    start(driver);
    return driver;
  }
  void put(const char* name, const Bytes& bytes) {
    files_.put(name, std::string(bytes.begin(), bytes.end()));
  }

  kavrion::test::MemoryProvider files_;
  TstReader reader_;
};

TEST_F(TextureManagerTest, SamePathTwiceSharesOneTextureUntilTheLastRelease) {
  HoldingDriver* driver = startHolding();
  Texture* first = texturesmanager::load("a.tst");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(addTexture(first));
  Texture* second = texturesmanager::load("a.tst");
  EXPECT_EQ(second, first);
  EXPECT_EQ(texturesmanager::getUseCount(first), 2);
  EXPECT_EQ(files_.opened, 1);  // the second load is a map lookup
  EXPECT_EQ(files_.closed, files_.opened);

  first->retain();  // to watch the references go
  driver->take();
  Texture* slot = first;
  texturesmanager::release(slot);
  EXPECT_EQ(slot, first);
  EXPECT_EQ(texturesmanager::getUseCount(first), 1);
  EXPECT_TRUE(driver->matching("removeTexture").empty());
  EXPECT_EQ(first->refCount(), 3);  // manager, driver, this test

  texturesmanager::release(slot);
  EXPECT_EQ(slot, first);  // a file texture's slot keeps its value
  EXPECT_EQ(driver->matching("removeTexture"), Lines{"removeTexture object"});
  EXPECT_TRUE(driver->held.empty());
  EXPECT_EQ(texturesmanager::getUseCount(first), 0);
  EXPECT_EQ(first->refCount(), 1);  // only the test's: the manager and driver let go
  EXPECT_TRUE(g_log.empty());
  first->release();

  Texture* again = texturesmanager::load("a.tst");  // a new texture, read again
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(texturesmanager::getUseCount(again), 1);
  EXPECT_EQ(files_.opened, 2);
  texturesmanager::release(again);
}

// The census counts each map texture once, whatever its uses, until its last release.
TEST_F(TextureManagerTest, TheCensusCountsEachHeldTextureOnceWithItsBytes) {
  startHolding();
  put("b.tst", tstImage(4, 2, 1, kFormatA8R8G8B8, Bytes(32, 0x80)));
  const auto census = [] {
    const texturesmanager::Census c = texturesmanager::census();
    return std::vector<uint64_t>{c.textures, c.bytes};
  };
  EXPECT_EQ(census(), (std::vector<uint64_t>{0, 0}));
  Texture* a = texturesmanager::load("a.tst");
  Texture* again = texturesmanager::load("a.tst");
  Texture* b = texturesmanager::load("b.tst");
  ASSERT_TRUE(a && again && b);
  EXPECT_EQ(texturesmanager::load("missing.tst"), nullptr);
  EXPECT_EQ(census(), (std::vector<uint64_t>{2, 16 + 32}));
  texturesmanager::release(again);
  EXPECT_EQ(census(), (std::vector<uint64_t>{2, 16 + 32}));
  texturesmanager::release(a);
  EXPECT_EQ(census(), (std::vector<uint64_t>{1, 32}));
  texturesmanager::release(b);
  EXPECT_EQ(census(), (std::vector<uint64_t>{0, 0}));
}

// A texture made later at the same address must not pass for the released one.
TEST_F(TextureManagerTest, TheLastReleaseUnbindsTheTextureFromTheFacade) {
  HoldingDriver* driver = startHolding();
  Texture* texture = texturesmanager::load("a.tst");
  ASSERT_TRUE(addTexture(texture));
  setTextures(texture, nullptr);
  ASSERT_EQ(getBoundTexture(0), texture);
  driver->take();
  texturesmanager::release(texture);
  EXPECT_EQ(getBoundTexture(0), nullptr);
  Lines lines = driver->take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "setTexture 0 null"), 1) << ::testing::PrintToString(lines);
  EXPECT_TRUE(driver->held.empty());
}

TEST_F(TextureManagerTest, TheStubDriverHoldsNothingAndTheTextureGoesOnItsLastRelease) {
  start(new DriverStub());
  capsRecord().maxTextureWidth = capsRecord().maxTextureHeight = 0;  // the stub's own
  Texture* texture = texturesmanager::load("a.tst");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(addTexture(texture));
  EXPECT_EQ(texturesmanager::load("a.tst"), texture);
  texture->retain();
  Texture* slot = texture;
  texturesmanager::release(slot);
  EXPECT_EQ(texture->refCount(), 2);
  texturesmanager::release(slot);
  EXPECT_EQ(texture->refCount(), 1);
  EXPECT_EQ(texturesmanager::getUseCount(texture), 0);
  texture->release();
}

TEST_F(TextureManagerTest, MissingAndUnreadableNames) {
  startHolding();
  EXPECT_EQ(texturesmanager::load("missing.tst"), nullptr);
  EXPECT_EQ(g_log, Lines{"kavrion::video::texturesmanager::load: can't find texture file: 'missing.tst'"});
  g_log.clear();
  EXPECT_EQ(texturesmanager::load(""), nullptr);
  EXPECT_EQ(g_log, Lines{"kavrion::video::texturesmanager::load: can't find texture file: ''"});
  g_log.clear();
  // A name that exists but that no reader accepts: null without a line, file closed.
  EXPECT_EQ(texturesmanager::load("notes.txt"), nullptr);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(files_.opened, 1);
  EXPECT_EQ(files_.closed, 1);
}

// A mark or a drop made again and again loads its atlas each time: a missing file
// is one line per name until the video shuts down, and the next start reports it
// again.
TEST_F(TextureManagerTest, AMissingNameIsLoggedOncePerStart) {
  const Lines once = {"kavrion::video::texturesmanager::load: can't find texture file: 'gone.tst'",
                      "kavrion::video::texturesmanager::load: can't find texture file: 'lost.tst'"};
  for (int run = 0; run < 2; ++run) {
    startHolding();
    for (int frame = 0; frame < 100; ++frame) {
      EXPECT_EQ(texturesmanager::load("gone.tst"), nullptr);
      EXPECT_EQ(texturesmanager::load("lost.tst"), nullptr);
    }
    EXPECT_EQ(g_log, once) << "run " << run;
    shutdown();
  }
}

// Headers the texture refuses before any driver sees them.
TEST_F(TextureManagerTest, RefusesHeadersNoDeviceCanHold) {
  struct Case {
    const char* name;
    int32_t width, height, mips;
    PixelFormat format;
    const char* line;
  };
  const Case cases[] = {
      {"none.tst", 2, 2, 1, kFormatNone, "'none.tst' has no pixel format the engine can store"},
      {"outside.tst", 2, 2, 1, static_cast<PixelFormat>(99), "'outside.tst' has no pixel format"},
      {"wide.tst", 65, 2, 1, kFormatA8R8G8B8, "'wide.tst' is 65 x 2; images must be 1 x 1 to 64 x 64"},
      {"high.tst", 2, 65, 1, kFormatA8, "'high.tst' is 2 x 65; images must be"},
      {"negative.tst", -2, 2, 1, kFormatA8, "'negative.tst' is 0 x 2; images must be"},
      {"empty.tst", 0, 0, 1, kFormatA8, "'empty.tst' is 0 x 0; images must be"},
  };
  startHolding();
  for (const Case& c : cases) put(c.name, tstImage(c.width, c.height, c.mips, c.format, {}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    EXPECT_EQ(texturesmanager::load(c.name), nullptr);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_NE(g_log[0].find(std::string("kavrion::video::FileBasedTexture::loadImageInfo: ") + c.line),
              std::string::npos)
        << g_log[0];
  }
  EXPECT_EQ(files_.closed, files_.opened);
}

// The driver's table decides the texture's format; the file's pixels are converted
// into it, or the file is refused.
TEST_F(TextureManagerTest, FormatSubstitutionTable) {
  const Bytes dxt1 = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};  // white, black, 2/3, 1/3
  struct Case {
    const char* name;
    PixelFormat file;
    Bytes pixels;  // the file's, 2 x 2 (S3TC: one block)
    PixelFormat substitute;
    PixelFormat expected;  // none: refused
    uint32_t pitch;
    Bytes filled;  // the first row of the filled level
  };
  const Case cases[] = {
      {"same.tst", kFormatA8R8G8B8, kArgbTexels, kFormatA8R8G8B8, kFormatA8R8G8B8, 8,
       {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}},
      {"dxt1.tst", kFormatS3TC1, dxt1, kFormatA8R8G8B8, kFormatA8R8G8B8, 8,
       {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
      {"grey.tst", kFormatA8, {0x00, 0x80, 0xFF, 0x01}, kFormatA8R8G8B8, kFormatA8R8G8B8, 12,
       {0x00, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x80, 0xFF}},
      {"x8.tst", kFormatX8R8G8B8, kArgbTexels, kFormatA8R8G8B8, kFormatA8R8G8B8, 8,
       {0x10, 0x20, 0x30, 0xFF, 0x50, 0x60, 0x70, 0xFF}},
      {"small.tst", kFormatA8R8G8B8, kArgbTexels, kFormatR5G6B5, kFormatR5G6B5, 4,
       {0x02, 0x31, 0x0A, 0x73}},
      {"nowhere.tst", kFormatS3TC5, Bytes(16, 0), kFormatA8, kFormatNone, 0, {}},
      {"garbage.tst", kFormatA8, {1, 2, 3, 4}, static_cast<PixelFormat>(40), kFormatNone, 0, {}},
  };
  startHolding();
  for (const Case& c : cases) put(c.name, tstImage(2, 2, 1, c.file, c.pixels));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capsRecord().formatSubstitute[c.file] = static_cast<uint32_t>(c.substitute);
    g_log.clear();
    Texture* texture = texturesmanager::load(c.name);
    capsRecord().formatSubstitute[c.file] = static_cast<uint32_t>(c.file);
    Lines expected;
    if (c.substitute != c.file) {
      expected = {std::string("video::FileBasedTexture::loadImageInfo() : texture format ") +
                      pixelFormatName(c.file) + " not supported",
                  std::string("video::FileBasedTexture::loadImageInfo() : now used format ") +
                      pixelFormatName(static_cast<PixelFormat>(c.substitute))};
    }
    if (c.expected == kFormatNone) {
      EXPECT_EQ(texture, nullptr);
      ASSERT_EQ(g_log.size(), 3u);
      g_log.pop_back();  // the refusal
      EXPECT_EQ(g_log, expected);
      continue;
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(texture->format, c.expected);
    Bytes level(c.pitch * 2, 0xEE);
    MipSurfaces surfaces;
    surfaces.add({level.data(), static_cast<int32_t>(c.pitch), 0});
    texture->fill(surfaces);
    EXPECT_EQ(reader_.requested, c.expected);  // the reader converts into the substitute
    EXPECT_EQ(Bytes(level.begin(), level.begin() + static_cast<long>(c.filled.size())), c.filled);
    texturesmanager::release(texture);
  }
}

// The engine's own DDS reader decodes the blocks when the device lacks S3TC1.
TEST_F(TextureManagerTest, AnS3TC1FileOnADeviceWithoutItGetsDecodedTexels) {
  Bytes dds(128, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dds[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(dds.data(), "DDS ", 4);
  put32(4, 124);
  put32(8, 0x1007);
  put32(12, 4);  // height
  put32(16, 4);  // width
  put32(76, 32);
  put32(80, 0x4);
  std::memcpy(dds.data() + 84, "DXT1", 4);
  put32(108, 0x1000);
  const Bytes block = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};  // white, black, 2/3, 1/3
  dds.insert(dds.end(), block.begin(), block.end());
  put("stone.dds", dds);
  DDSImageReader ddsReader;
  ASSERT_TRUE(addImageReader(&ddsReader));
  startHolding();
  capsRecord().formatSubstitute[kFormatS3TC1] = kFormatA8R8G8B8;

  Texture* texture = texturesmanager::load("stone.dds");
  removeImageReader(&ddsReader);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format, kFormatA8R8G8B8);
  EXPECT_EQ(g_log, (Lines{"video::FileBasedTexture::loadImageInfo() : texture format S3TC1 not supported",
                          "video::FileBasedTexture::loadImageInfo() : now used format A8R8G8B8"}));
  Bytes level(4 * 20, 0xEE);
  MipSurfaces surfaces;
  surfaces.add({level.data(), 20, 0});
  texture->fill(surfaces);  // through the reader the texture kept
  const Bytes row = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                     0xAA, 0xAA, 0xAA, 0xFF, 0x55, 0x55, 0x55, 0xFF};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(Bytes(level.begin() + y * 20, level.begin() + y * 20 + 16), row) << y;
    EXPECT_EQ(Bytes(level.begin() + y * 20 + 16, level.begin() + y * 20 + 20), Bytes(4, 0xEE)) << y;
  }
  texturesmanager::release(texture);
}

TEST_F(TextureManagerTest, EveryFillOpensAndDecodesTheFileAgain) {
  startHolding();
  auto* texture = static_cast<FileBasedTexture*>(texturesmanager::load("a.tst"));
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->getName(), "a.tst");
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->mipLevels, 1);
  EXPECT_FLOAT_EQ(texture->texelWidth, 0.5f);
  EXPECT_FLOAT_EQ(texture->halfTexelHeight, 0.25f);
  for (int n = 1; n <= 2; ++n) {
    Bytes level(16, 0);
    MipSurfaces surfaces;
    surfaces.add({level.data(), 8, 0});
    texture->fill(surfaces);
    EXPECT_EQ(level, kArgbTexels);
    EXPECT_EQ(reader_.reads, n);
  }
  EXPECT_EQ(files_.opened, 3);
  EXPECT_EQ(files_.closed, 3);
  // A file that no longer opens leaves the level as the driver prepared it.
  filesystem::removeProvider(&files_);
  Bytes level(16, 0xEE);
  MipSurfaces surfaces;
  surfaces.add({level.data(), 8, 0});
  texture->fill(surfaces);
  EXPECT_EQ(level, Bytes(16, 0xEE));
  EXPECT_EQ(reader_.reads, 2);
  ASSERT_TRUE(filesystem::addProvider(&files_));
  Texture* slot = texture;
  texturesmanager::release(slot);
}

TEST_F(TextureManagerTest, AcquireSharesFileTexturesAndCopiesSoftwareOnes) {
  HoldingDriver* driver = startHolding();
  Texture* file = texturesmanager::load("a.tst");
  EXPECT_EQ(texturesmanager::acquire(file), file);
  EXPECT_EQ(texturesmanager::getUseCount(file), 2);
  EXPECT_EQ(texturesmanager::acquire(nullptr), nullptr);

  auto* source = new SoftwareTexture(2, 1, kFormatA8R8G8B8);
  std::memcpy(source->markAllDirty(), kArgbTexels.data(), 8);
  Texture* copy = texturesmanager::acquire(source);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, source);
  auto* software = dynamic_cast<texturesmanager::SoftwareTextureInternal*>(copy);
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(Bytes(software->pixels(), software->pixels() + 8), Bytes(kArgbTexels.begin(), kArgbTexels.begin() + 8));
  EXPECT_EQ(software->changed, 0);
  EXPECT_TRUE(software->needsUpload);
  EXPECT_EQ(software->dirty, (Rectangle{0, 0, 2, 1}));
  EXPECT_EQ(texturesmanager::getUseCount(copy), 0);  // copies stay out of the map
  ASSERT_TRUE(addTexture(copy));
  driver->take();
  texturesmanager::release(copy);
  EXPECT_EQ(copy, nullptr);  // a copy's slot is cleared
  EXPECT_EQ(driver->matching("removeTexture"), Lines{"removeTexture object"});

  auto* target = new RenderTarget(8, 4, kFormatX8R8G8B8);
  Texture* targetCopy = texturesmanager::acquire(target);
  ASSERT_NE(dynamic_cast<texturesmanager::RenderTargetInternal*>(targetCopy), nullptr);
  EXPECT_EQ(targetCopy->width, 8);
  EXPECT_EQ(targetCopy->format, kFormatX8R8G8B8);
  texturesmanager::release(targetCopy);
  EXPECT_EQ(targetCopy, nullptr);

  // A file texture that the map does not hold is neither copied nor released.
  put("b.tst", tstImage(1, 1, 1, kFormatA8, {7}));
  filesystem::File* opened = filesystem::open("b.tst");
  auto* loose = new FileBasedTexture(opened);
  filesystem::close(opened);
  EXPECT_EQ(texturesmanager::acquire(loose), nullptr);
  Texture* looseSlot = loose;
  texturesmanager::release(looseSlot);
  EXPECT_EQ(looseSlot, loose);
  EXPECT_EQ(loose->refCount(), 1);

  loose->release();
  source->release();
  target->release();
  texturesmanager::release(file);
  texturesmanager::release(file);
}

TEST(TextureKindsTest, NamesAndStores) {
  SoftwareTexture software(3, 2, kFormatA8);
  EXPECT_STREQ(software.getName(), "SoftwareTexture - name undefined.");
  software.name = "glyphs";
  EXPECT_STREQ(software.getName(), "glyphs");
  EXPECT_EQ(software.storeBytes(), 6u);
  EXPECT_EQ(software.dirty, kEmptyRectangle);
  software.needsUpload = false;
  EXPECT_EQ(software.markDirty({1, 1, 2, 2}), software.pixels());
  EXPECT_EQ(software.markDirty({0, 1, 1, 2}), software.pixels());
  EXPECT_EQ(software.dirty, (Rectangle{0, 1, 2, 2}));
  EXPECT_TRUE(software.needsUpload);
  EXPECT_EQ(software.changed, 1);

  RenderTarget target(0, 4, kFormatA8R8G8B8);
  EXPECT_STREQ(target.getName(), "RenderTarget - name undefined.");
  EXPECT_EQ(target.mipLevels, 1);
  EXPECT_EQ(target.texelWidth, 0.0f);
  EXPECT_EQ(target.halfTexelHeight, 0.0f);
  target.name = "scene";
  EXPECT_STREQ(target.getName(), "scene");
}

TEST(TextureKindsTest, AStoreTooLargeForTheProcessIsLeftOutAndNothingIsFilled) {
  if (sizeof(size_t) > 4) GTEST_SKIP() << "a 64-bit process could try to hold 16 EiB";
  g_log.clear();
  setLogHook(keepLine);
  SoftwareTexture huge(2147483647, 2147483647, kFormatA8R8G8B8);
  setLogHook(nullptr);
  EXPECT_EQ(huge.pixels(), nullptr);
  EXPECT_EQ(huge.storeBytes(), 0u);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_NE(g_log[0].find("no memory for 2147483647 x 2147483647 pixels of A8R8G8B8"), std::string::npos);
  Bytes level(16, 0xEE);
  MipSurfaces surfaces;
  surfaces.add({level.data(), 8, 0});
  huge.fill(surfaces);
  EXPECT_EQ(level, Bytes(16, 0xEE));
  EXPECT_EQ(huge.markAllDirty(), nullptr);
}

// The screen change's trim: after a mark, what was not sent to a stage leaves the
// driver if its file can make it again; its holders keep it and the next draw
// registers it and reads the file anew.
TEST_F(TextureManagerTest, TheTrimRemovesTheFileTexturesNotSentSinceTheMark) {
  put("b.tst", tstImage(2, 2, 1, kFormatA8R8G8B8, kArgbTexels));
  put("c.tst", tstImage(2, 2, 1, kFormatA8R8G8B8, kArgbTexels));
  HoldingDriver* driver = startHolding();
  Texture* bound = texturesmanager::load("a.tst");  // bound at the mark and after
  Texture* sent = texturesmanager::load("b.tst");   // sent after the mark
  Texture* idle = texturesmanager::load("c.tst");   // registered, never sent again
  for (Texture* texture : {bound, sent, idle}) ASSERT_TRUE(addTexture(texture));
  setTextures(idle, nullptr);
  setTextures(bound, nullptr);
  markTextureUse();
  setTextures(bound, sent);
  setTextures(bound, nullptr);
  driver->take();

  EXPECT_EQ(releaseTexturesUnusedSinceMark(), 1u);
  EXPECT_EQ(driver->matching("removeTexture"), Lines{"removeTexture object"});
  EXPECT_TRUE(driver->holds(bound));
  EXPECT_TRUE(driver->holds(sent));
  EXPECT_FALSE(driver->holds(idle));
  EXPECT_TRUE(idle->needsUpload);
  EXPECT_EQ(texturesmanager::getUseCount(idle), 1);  // its holder keeps it
  EXPECT_EQ(idle->refCount(), 1);                     // the manager's, the list's given back
  EXPECT_EQ(releaseTexturesUnusedSinceMark(), 0u);    // a mark serves one trim

  const int readsBefore = reader_.reads;
  MipSurfaces surfaces;
  uint8_t texels[16] = {};
  surfaces.add({texels, 8, 0});
  idle->fill(surfaces);  // what a driver does when the next draw registers it
  EXPECT_EQ(reader_.reads, readsBefore + 1);
  EXPECT_EQ(std::memcmp(texels, kArgbTexels.data(), sizeof texels), 0);
  ASSERT_TRUE(addTexture(idle));
  EXPECT_TRUE(g_log.empty());
  for (Texture* texture : {bound, sent, idle}) texturesmanager::release(texture);
}

// Nothing goes without a mark, while a restore waits for the device, or when the
// texture cannot be made again (a render target, a software texture's copy).
TEST_F(TextureManagerTest, TheTrimKeepsWhatItCannotMakeAgain) {
  struct Case {
    const char* name;
    bool mark;
    bool restorePending;
    bool fileTexture;
  };
  const Case cases[] = {
      {"no mark", false, false, true},
      {"restore pending", true, true, true},
      {"render target", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldingDriver* driver = startHolding();
    Texture* texture = c.fileTexture ? texturesmanager::load("a.tst")
                                     : new RenderTarget(4, 4, kFormatX8R8G8B8);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(addTexture(texture));
    if (c.mark) markTextureUse();
    if (c.restorePending) collectResources();
    EXPECT_EQ(releaseTexturesUnusedSinceMark(), 0u);
    EXPECT_TRUE(driver->holds(texture));
    if (c.fileTexture) {
      texturesmanager::release(texture);
    } else {
      removeTexture(texture);
      texture->release();
    }
    shutdown();
  }
}

}  // namespace
}  // namespace kavrion::video
