// Image files on the real devices under Wine (Direct3D 9Ex, and each OpenGL rung
// in the OpenGL test processes): loaded through the textures manager from a
// folder, drawn, and read back from the back buffer, with and without the format
// substitution. A format the driver does not store is always substituted.
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "support/D3D9Fixture.h"

namespace kavrion::video::test {
namespace {

std::vector<std::string> g_log;
void keepLine(const char* line) { g_log.emplace_back(line); }

class TextureD3D9Test : public D3D9Test, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    D3D9Test::SetUp();
    ASSERT_TRUE(startNamed(GetParam()));
    ASSERT_TRUE(filesystem::addProvider(&folder_));
    ASSERT_TRUE(addImageReader(&dds_));
    ASSERT_TRUE(addImageReader(&png_));
    setLogHook(keepLine);
  }
  void TearDown() override {
    setLogHook(nullptr);
    removeImageReader(&png_);
    removeImageReader(&dds_);
    filesystem::removeProvider(&folder_);
    D3D9Test::TearDown();
  }

  // The texture over a quad from (0, 0) to (right, bottom), point sampled and
  // alpha blended over the background.
  bool draw(Texture* texture, float right, float bottom, Capture& capture) {
    VertexBuffer* quad = new VertexBuffer(6, false);
    auto* out = reinterpret_cast<StandardVertex*>(quad->lock(6));
    writeQuad(out, 0, 0, right, bottom, 0xFFFFFFFF, 0, 0, 1, 1);
    quad->unlock();
    bool drawn = addVertexBuffer(quad) && drawQuad(texture, quad, capture);
    removeVertexBuffer(quad);
    quad->release();
    return drawn;
  }

  bool drawQuad(Texture* texture, VertexBuffer* quad, Capture& capture) {
    if (!beginScene()) return false;
    startBlendedFrame(320, 240);
    setTextures(texture, nullptr);
    setVertexBuffer(quad);
    drawTriangles(2);
    bool captured = captureBackBuffer(capture);
    endScene();
    return captured;
  }

  filesystem::StorageProvider folder_{String(ORVU_TEST_BINARY_DIR "/texture_fixtures")};
  DDSImageReader dds_;
  PNGImageReader png_;
};

TEST_P(TextureD3D9Test, ImageFilesFromTheManagerReadBackFromTheBackBuffer) {
  // The 4 x 2 PNG texels over 80 x 80 pixels each. The DDS is decoded by the device
  // itself and, substituted, by the engine: both must give the same pixels.
  const std::vector<ExpectedPixel> pngPixels = {
      {40, 40, 0xFFFF0000},   {120, 40, 0xFF00FF00},  {200, 40, 0xFF0000FF},
      {280, 40, 0xFF9098A0},  // half-transparent white over the background
      {40, 120, 0xFFFFFF00},  {120, 120, 0xFF00FFFF}, {200, 120, 0xFFFF00FF},
      {280, 120, 0xFF285078}, {160, 200, kBackground}};
  std::vector<ExpectedPixel> opaquePixels = pngPixels;
  opaquePixels[3].colour = 0xFFFFFFFF;
  // 30 x 30 pixels per DDS texel: the top-left block's first row, the solid blocks,
  // the bottom-right block's first row (its last texel transparent).
  const std::vector<ExpectedPixel> blockPixels = {
      {15, 15, 0xFFFFFFFF},    {45, 15, 0xFF000000},    {75, 15, 0xFFAAAAAA},
      {105, 15, 0xFF555555},   {180, 60, 0xFF00FF00},   {60, 180, 0xFF0000FF},
      {135, 135, 0xFF0000FF},  {165, 135, 0xFFFF0000},  {195, 135, 0xFF7F007F},
      {225, 135, kBackground}, {280, 120, kBackground}};
  // 60 x 60 pixels per texel: white at alpha 255, 0, 218 and 36 over the background.
  const std::vector<ExpectedPixel> alphaPixels = {
      {30, 30, 0xFFFFFFFF}, {90, 30, kBackground}, {150, 30, 0xFFDFE1E3}, {210, 30, 0xFF3F4D5B}};
  struct Case {
    const char* name;
    PixelFormat fileFormat;
    bool substituted;  // the driver's table sends the file's format to A8R8G8B8
    float right, bottom;
    const std::vector<ExpectedPixel>& pixels;
  };
  const Case cases[] = {
      {"quads.png", kFormatA8R8G8B8, false, 320, 160, pngPixels},
      {"opaque.png", kFormatX8R8G8B8, false, 320, 160, opaquePixels},
      {"opaque.png", kFormatX8R8G8B8, true, 320, 160, opaquePixels},
      {"blocks.dds", kFormatS3TC1, false, 240, 240, blockPixels},
      {"blocks.dds", kFormatS3TC1, true, 240, 240, blockPixels},
      {"alphas.dds", kFormatS3TC5, false, 240, 240, alphaPixels},
      {"alphas.dds", kFormatS3TC5, true, 240, 240, alphaPixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.substituted ? " substituted" : ""));
    uint32_t own = capsRecord().formatSubstitute[c.fileFormat];
    bool substituted = c.substituted || own != static_cast<uint32_t>(c.fileFormat);
    if (GetParam() == "d3d9ex") {
      ASSERT_FALSE(substituted && !c.substituted) << "the device stores it itself";
    }
    if (c.substituted) capsRecord().formatSubstitute[c.fileFormat] = kFormatA8R8G8B8;
    g_log.clear();
    Texture* texture = texturesmanager::load(c.name);
    capsRecord().formatSubstitute[c.fileFormat] = own;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, substituted ? kFormatA8R8G8B8 : c.fileFormat);
    EXPECT_EQ(g_log.size(), substituted ? 2u : 0u);
    texture->magFilter = texture->minFilter = kFilterPoint;
    ASSERT_TRUE(addTexture(texture));
    Capture capture;
    ASSERT_TRUE(draw(texture, c.right, c.bottom, capture));
    for (const ExpectedPixel& p : c.pixels) {
      uint32_t got = capture.at(p.x, p.y);
      EXPECT_TRUE(sameColour(got, p.colour, 2))
          << p.x << "," << p.y << ": " << std::hex << got << " instead of " << p.colour;
    }
    texturesmanager::release(texture);  // the last use: out of the driver, and gone
  }
  std::vector<Texture*> listed;
  getDriver()->listTextures(listed);
  EXPECT_TRUE(listed.empty());
}

// The OpenGL test program runs this table once per rung.
#ifdef ORVU_OPENGL_RUNG_TESTS
INSTANTIATE_TEST_SUITE_P(Drivers, TextureD3D9Test, ::testing::Values("opengl"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
#else
INSTANTIATE_TEST_SUITE_P(Drivers, TextureD3D9Test, ::testing::Values("d3d9ex"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
#endif

}  // namespace
}  // namespace kavrion::video::test
