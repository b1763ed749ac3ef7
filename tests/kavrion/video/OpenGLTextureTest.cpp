// OpenGL textures on the real context, per rung: how each format is stored and
// read back, the compressed uploads, the registry, and the binding that keeps the
// facade's bound-texture cache true.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OpenGLFixture.h"
#include "kavrion/core/Log.h"
#include "kavrion/video/opengl/TextureOpenGL.h"

namespace kavrion::video::test {
namespace {

using Lines = std::vector<std::string>;

Lines g_log;
void keepLine(const char* line) { g_log.emplace_back(line); }

// The recorded calls without the unit selections, which depend on the rung.
Lines bindCalls() {
  Lines out;
  for (const std::string& call : g_glCalls) {
    if (call.rfind("glActiveTextureARB", 0) != 0) out.push_back(call);
  }
  return out;
}

// S3TC levels of one repeated block, any number of levels.
class BlockTexture : public Texture {
 public:
  BlockTexture(int32_t size, int32_t levels, PixelFormat blockFormat) {
    width = height = size;
    mipLevels = levels;
    format = blockFormat;
  }
  const char* getName() const override { return "blocks"; }
  void fill(MipSurfaces& surfaces) override {
    for (uint32_t i = 0; i < surfaces.count; ++i) {
      LockedLevel& level = surfaces.entries[i];
      uint32_t side = TextureOpenGL::levelSize(width, level.level);
      uint32_t rows = (side + 3) / 4;
      std::memset(level.bits, 0x55, static_cast<size_t>(rows) * level.pitch);
    }
  }
};

// A texture of any claimed size whose fill writes nothing.
class SizedTexture : public Texture {
 public:
  SizedTexture(int32_t w, int32_t h) {
    width = w;
    height = h;
    mipLevels = 1;
    format = kFormatA8R8G8B8;
  }
  const char* getName() const override { return "sized"; }
  void fill(MipSurfaces&) override {}
};

class OpenGLTextureTest : public OpenGLTest {
 protected:
  void SetUp() override {
    OpenGLTest::SetUp();
    ASSERT_TRUE(startOpenGL());
  }
  void TearDown() override {
    for (Texture* texture : made_) {
      removeTexture(texture);
      texture->release();
    }
    made_.clear();
    OpenGLTest::TearDown();
  }
  SoftwareTexture* make(int32_t width, int32_t height, PixelFormat format, const void* pixels,
                        size_t bytes) {
    auto* texture = new SoftwareTexture(width, height, format);
    if (bytes) std::memcpy(texture->markAllDirty(), pixels, bytes);
    made_.push_back(texture);
    return texture;
  }
  // Level 0 of a registered texture read back as B, G, R, A bytes.
  std::vector<uint8_t> readBack(Texture* texture) {
    std::vector<uint8_t> out(static_cast<size_t>(texture->width) * texture->height * 4);
    TextureOpenGL* object = gl11()->textureObject(texture);
    if (!object) return {};
    gl.glBindTexture(GL_TEXTURE_2D, object->name);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return out;
  }
  GLint levelParameter(Texture* texture, GLint level, GLenum name) {
    GLint value = 0;
    gl.glBindTexture(GL_TEXTURE_2D, gl11()->textureObject(texture)->name);
    gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return value;
  }

  std::vector<Texture*> made_;
};

TEST_F(OpenGLTextureTest, ColourFormatsReadBackAsStored) {
  recordGLCalls();
  const uint8_t argb[4] = {10, 20, 30, 40};  // B, G, R, A
  SoftwareTexture* colour = make(1, 1, kFormatA8R8G8B8, argb, 4);
  ASSERT_TRUE(addTexture(colour));
  // 1.1 swaps the bytes into R, G, B, A; the others read the engine layout.
  Lines expected = {rung_ == 11 ? "glTexImage2D 0 1x1 30 20 10 40" : "glTexImage2D 0 1x1 10 20 30 40"};
  Lines uploads;
  for (const std::string& call : g_glCalls) {
    if (call.rfind("glTexImage2D", 0) == 0) uploads.push_back(call);
  }
  EXPECT_EQ(uploads, expected);
  gl = saved_;
  // Either way the texture holds the same colour.
  EXPECT_EQ(readBack(colour), (std::vector<uint8_t>{10, 20, 30, 40}));

  // Odd widths: rows of 2-byte pixels that are not word-aligned.
  const uint16_t r5g6b5[3] = {0xF800, 0x07E0, 0x001F};
  const uint16_t a4r4g4b4[3] = {0xF00F, 0x8421, 0x0FFF};
  SoftwareTexture* packed = make(3, 1, kFormatR5G6B5, r5g6b5, sizeof r5g6b5);
  SoftwareTexture* nibbles = make(3, 1, kFormatA4R4G4B4, a4r4g4b4, sizeof a4r4g4b4);
  g_log.clear();
  setLogHook(keepLine);
  ASSERT_TRUE(addTexture(packed));
  ASSERT_TRUE(addTexture(nibbles));
  setLogHook(nullptr);
  if (rung_ == 11) {
    // Stored as A8R8G8B8 at 1.1: the loader converts such images first; one that
    // arrives unconverted is refused instead of being read past its pixels.
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_TRUE(packed->needsUpload);
    return;
  }
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(readBack(packed), (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}));
  EXPECT_EQ(readBack(nibbles),
            (std::vector<uint8_t>{255, 0, 0, 255, 0x11, 0x22, 0x44, 0x88, 255, 255, 255, 0}));
}

TEST_F(OpenGLTextureTest, CompressedLevelsUploadCompressedOrAreRefused) {
  auto* dxt1 = new BlockTexture(8, 4, kFormatS3TC1);
  auto* dxt5 = new BlockTexture(8, 4, kFormatS3TC5);
  made_.push_back(dxt1);
  made_.push_back(dxt5);
  recordGLCalls();
  g_log.clear();
  setLogHook(keepLine);
  ASSERT_TRUE(addTexture(dxt1));
  ASSERT_TRUE(addTexture(dxt5));
  setLogHook(nullptr);
  Lines compressed;
  for (const std::string& call : g_glCalls) {
    if (call.find("TexImage2D") != std::string::npos) compressed.push_back(call);
  }
  gl = saved_;
  if (rung_ < 13) {
    // The format tables store neither: the loader decodes such files (substitute
    // A8R8G8B8); a texture that still arrives compressed is refused and logged.
    EXPECT_TRUE(compressed.empty());
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_TRUE(dxt1->needsUpload);
    return;
  }
  // A 1 x 1 level is one block: 8 bytes for DXT1, 16 for DXT5.
  EXPECT_EQ(compressed, (Lines{"glCompressedTexImage2DARB 0 8x8 32", "glCompressedTexImage2DARB 1 4x4 8",
                               "glCompressedTexImage2DARB 2 2x2 8", "glCompressedTexImage2DARB 3 1x1 8",
                               "glCompressedTexImage2DARB 0 8x8 64", "glCompressedTexImage2DARB 1 4x4 16",
                               "glCompressedTexImage2DARB 2 2x2 16", "glCompressedTexImage2DARB 3 1x1 16"}));
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(dxt5->needsUpload);
  EXPECT_EQ(levelParameter(dxt1, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
  EXPECT_EQ(levelParameter(dxt5, 3, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB), 16);
}

// Textures that cannot be uploaded, each refused with one line for good: level
// sizes in 64 bits (65536 x 65536 texels, 16 GiB and 0 in 32 bits, and 46341 x
// 46341, just past 2^33 bytes, do not fit the process) and a format no rung
// stores. Nothing reaches GL, the texture stays to be uploaded, and binding it
// again and again neither tries again nor logs again.
TEST_F(OpenGLTextureTest, TexturesThatCannotBeUploadedAreRefusedOnce) {
  struct Case {
    const char* label;
    int32_t side;
    PixelFormat format;
    const char* why;  // the reason after the line's start
  };
  const Case cases[] = {
      {"16 GiB", 65536, kFormatA8R8G8B8, "a level is too large"},
      {"past 2^33 bytes", 46341, kFormatA8R8G8B8, "a level is too large"},
      {"depth format", 4, kFormatD16, "the driver does not store its format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* texture = new SizedTexture(c.side, c.side);
    texture->format = c.format;
    made_.push_back(texture);
    recordGLCalls();
    g_log.clear();
    setLogHook(keepLine);
    EXPECT_TRUE(addTexture(texture));
    for (int bind = 0; bind < 3; ++bind) {
      setTextures(texture, nullptr);
      getDriver()->setTexture(0, texture);
    }
    setLogHook(nullptr);
    for (const std::string& call : g_glCalls) EXPECT_EQ(call.find("TexImage2D"), std::string::npos) << call;
    gl = saved_;
    EXPECT_TRUE(texture->needsUpload);
    ASSERT_EQ(g_log.size(), 1u) << g_log.back();
    EXPECT_EQ(g_log[0],
              std::string("kavrion::video::TextureOpenGL::uploadLevels: texture 'sized' is not "
                          "uploaded: ") +
                  c.why);
    unbindTexture(0);
  }
}

TEST_F(OpenGLTextureTest, RegistryFillsRefusesAndMovesTheLastEntry) {
  const uint32_t white = 0xFFFFFFFF;
  std::vector<Texture*> all;
  for (uint32_t i = 0; i < limits::kGLTextureEntries; ++i) {
    Texture* texture = make(1, 1, kFormatA8R8G8B8, &white, 4);
    ASSERT_TRUE(addTexture(texture)) << i;
    all.push_back(texture);
  }
  Texture* extra = make(1, 1, kFormatA8R8G8B8, &white, 4);
  EXPECT_FALSE(addTexture(extra));
  EXPECT_EQ(extra->registryIndex, -1);
  // The refused texture binds nothing: texture 0 on its stage.
  recordGLCalls();
  getDriver()->setTexture(0, extra);
  EXPECT_EQ(bindCalls(), Lines{"glBindTexture 0"});
  gl = saved_;

  Texture* middle = all[10];
  Texture* last = all.back();
  removeTexture(middle);
  EXPECT_EQ(middle->registryIndex, -1);
  EXPECT_EQ(last->registryIndex, 10);
  EXPECT_TRUE(hasTexture(last));
  EXPECT_FALSE(hasTexture(middle));
  EXPECT_EQ(gl11()->textureCount(), limits::kGLTextureEntries - 1);
  // A stale index is found again and corrected.
  last->registryIndex = 3;
  EXPECT_TRUE(hasTexture(last));
  EXPECT_EQ(last->registryIndex, 10);
  EXPECT_TRUE(addTexture(extra));
}

TEST_F(OpenGLTextureTest, BindingSendsChangedParametersOnceAndKeepsTheCacheTrue) {
  const uint32_t white = 0xFFFFFFFF;
  Texture* texture = make(1, 1, kFormatA8R8G8B8, &white, 4);
  Texture* other = make(1, 1, kFormatA8R8G8B8, &white, 4);
  ASSERT_TRUE(addTexture(texture));
  ASSERT_TRUE(addTexture(other));
  uint32_t name = gl11()->textureObject(texture)->name;
  recordGLCalls();
  texture->addressU = kAddressWrap;
  setTextures(texture, nullptr);
  EXPECT_EQ(bindCalls(), (Lines{"glBindTexture " + std::to_string(name), "glTexParameteri 2802 2901"}));
  g_glCalls.clear();
  getDriver()->setTexture(0, texture);
  EXPECT_EQ(bindCalls(), Lines{"glBindTexture " + std::to_string(name)});

  // The texture being bound keeps its facade entry through its own upload: the
  // device holds it afterwards, as the cache says.
  static_cast<SoftwareTexture*>(other)->markAllDirty();
  setTextures(other, nullptr);
  gl = saved_;
  EXPECT_EQ(getBoundTexture(0), other);
  EXPECT_FALSE(other->needsUpload);
  GLint bound = -1;
  gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), gl11()->textureObject(other)->name);
  auto* fresh = make(1, 1, kFormatA8R8G8B8, &white, 4);
  ASSERT_TRUE(addTexture(fresh));  // its creation binds behind the facade
  EXPECT_EQ(getBoundTexture(0), nullptr);
  gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);

  // Stage 1: one texture unit below 1.3, so nothing is sent there.
  recordGLCalls();
  getDriver()->setTexture(1, texture);
  if (rung_ <= 12) {
    EXPECT_TRUE(g_glCalls.empty());
  } else {
    EXPECT_EQ(g_glCalls.front(), "glActiveTextureARB 1");
  }
  gl = saved_;
}

TEST_F(OpenGLTextureTest, VertexColoursReachGLAsRedGreenBlueAlpha) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  } triangle[3] = {{0, 0, 0, 0x80FF0000}, {10, 0, 0, 0x80FF0000}, {0, 10, 0, 0x80FF0000}};
  ASSERT_TRUE(beginScene());
  recordGLCalls();
  drawUserPrimitives(kVertexPosition | kVertexDiffuse, kTriangleList, 1, triangle, sizeof(Vertex));
  EXPECT_EQ(g_glCalls, Lines(3, "glColor4ubv FF 0 0 80"));
  gl = saved_;
  endScene();
}

}  // namespace
}  // namespace kavrion::video::test
