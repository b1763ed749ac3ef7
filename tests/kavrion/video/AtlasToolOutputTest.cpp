// What the content tools make loads in the engine: an atlas packed by
// tools/atlas-pack and a font baked by tools/font-bake (both run at build time by
// make_atlas_tool_fixtures.py), read through a folder provider and the PNG reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"
#include "support/ContentFolderFixture.h"

namespace kavrion::video {
namespace {

struct Pixel {
  uint8_t b, g, r, a;
};

// The texture decoded as the driver would get it (one A8R8G8B8 level).
class Pixels {
 public:
  explicit Pixels(Texture* texture)
      : width_(texture->width), bytes_(static_cast<size_t>(texture->width) * texture->height * 4) {
    MipSurfaces surfaces;
    surfaces.add({bytes_.data(), width_ * 4, 0});
    texture->fill(surfaces);
  }
  Pixel at(int32_t x, int32_t y) const {
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel in the middle of an image's stored rectangle.
  Pixel centreOf(const TextureAtlasImage& image) const {
    return at((image.x1 + image.x2) / 2, (image.y1 + image.y2) / 2);
  }

 private:
  int32_t width_;
  std::vector<uint8_t> bytes_;
};

class AtlasToolOutputTest : public test::ContentFolderFixture {
 protected:
  AtlasToolOutputTest() : ContentFolderFixture(ORVU_TEST_BINARY_DIR "/atlas_tool_fixtures") {}

  void SetUp() override {
    ContentFolderFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(folder_->getRoot().isEmpty());
  }

  static const TextureAtlasImage* imageNamed(const TextureAtlas& atlas,
                                             const TextureAtlasNames& names, const char* name) {
    for (uint32_t i = 0; i < names.count; ++i) {
      if (std::string(names.names[i]) == name) return &atlas.images[i];
    }
    return nullptr;
  }
};

TEST_F(AtlasToolOutputTest, PackedAtlasKeepsLayoutTrimAnimationsAndPixels) {
  TextureAtlasNames* names = nullptr;
  TextureAtlas* atlas = TextureAtlas::load("pack/demo", &names);
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(atlas->texture->getName(), "pack/demo.png");
  EXPECT_EQ(atlas->name, "pack/demo.tai");
  ASSERT_EQ(atlas->imageCount, 6u);
  EXPECT_FLOAT_EQ(atlas->texelWidth, 1.0f / atlas->texture->width);
  EXPECT_LE(atlas->texture->width, 2048);

  // "red" is a 6 x 4 block at (3, 2) of a 12 x 10 image: trimmed to the block.
  const TextureAtlasImage* red = imageNamed(*atlas, *names, "red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->x2 - red->x1, 6);
  EXPECT_EQ(red->y2 - red->y1, 4);
  EXPECT_EQ((std::vector<int32_t>{red->width, red->height, red->offsetX, red->offsetY}),
            (std::vector<int32_t>{12, 10, 3, 2}));
  const TextureAtlasImage* blue = imageNamed(*atlas, *names, "blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->x2 - blue->x1, 5);
  EXPECT_EQ(blue->offsetX, 0);

  Pixels pixels(atlas->texture);
  Pixel r = pixels.centreOf(*red);
  EXPECT_EQ((std::vector<int>{r.r, r.g, r.b, r.a}), (std::vector<int>{255, 0, 0, 255}));
  Pixel b = pixels.centreOf(*blue);
  EXPECT_EQ((std::vector<int>{b.r, b.g, b.b, b.a}), (std::vector<int>{0, 0, 255, 255}));
  for (int i = 0; i < 4; ++i) {
    const TextureAtlasImage* walk =
        imageNamed(*atlas, *names, ("walk_" + std::to_string(i)).c_str());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(pixels.centreOf(*walk).g, 60 * i + 60);
    // Extruded edges repeat the image's own border pixels.
    EXPECT_EQ(pixels.at(walk->x1 - 1, walk->y1).g, 60 * i + 60);
  }
  EXPECT_EQ(pixels.at(0, 0).a, 0);

  const TextureAtlas::Animation* walk = atlas->findAnimation("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_FLOAT_EQ(walk->fps, 12.0f);
  EXPECT_EQ(std::vector<int32_t>(walk->frames(), walk->frames() + walk->framesCount),
            (std::vector<int32_t>{2, 3, 4, 5, 5, 4}));
  EXPECT_EQ(std::vector<int32_t>(walk->tags(), walk->tags() + walk->tagsCount),
            (std::vector<int32_t>{1, 3}));
  delete names;
  delete atlas;
}

// The expected advances come from the TrueType font itself (Pillow), one
// "code advance" line each.
std::vector<std::pair<uint16_t, float>> sourceAdvances() {
  std::vector<std::pair<uint16_t, float>> out;
  filesystem::File* file = filesystem::open("fonts/expect.txt");
  if (!file) return out;
  std::string text(file->getSize(), '\0');
  bool read = file->read(&text[0], file->getSize());
  filesystem::close(file);
  std::istringstream lines(read ? text : "");
  unsigned code = 0;
  float advance = 0;
  while (lines >> code >> advance) out.emplace_back(static_cast<uint16_t>(code), advance);
  return out;
}

TEST_F(AtlasToolOutputTest, BakedFontMatchesTheTrueTypeSource) {
  setFontFolder("fonts");
  BitmapFont* font = getFont("testfont");
  ASSERT_NE(font, nullptr);
  const TextureAtlas& atlas = *font->atlas;
  // One cell height for every glyph, which is also the line height.
  for (uint32_t i = 0; i < atlas.imageCount; ++i) {
    EXPECT_FLOAT_EQ(static_cast<float>(atlas.images[i].height), font->glyphHeight) << i;
  }
  EXPECT_GE(font->lineHeight, font->glyphHeight - 1.0f);
  EXPECT_FLOAT_EQ(font->glyph(' ').advance, std::floor(font->fallbackAdvance));

  std::vector<std::pair<uint16_t, float>> advances = sourceAdvances();
  ASSERT_FALSE(advances.empty());
  Pixels pixels(atlas.texture);
  for (const auto& [code, advance] : advances) {
    SCOPED_TRACE(code);
    const Glyph& glyph = font->glyph(code);
    ASSERT_NE(glyph.image, Glyph::kNoImage);
    EXPECT_NEAR(glyph.advance, advance, 0.5f);
    // White glyphs with their coverage in alpha.
    Pixel centre = pixels.centreOf(atlas.images[glyph.image]);
    EXPECT_EQ((std::vector<int>{centre.r, centre.g, centre.b}), (std::vector<int>{255, 255, 255}));
  }
  // The icon at U+E000 shows the blue source image.
  const Glyph& icon = font->glyph(0xE000);
  ASSERT_NE(icon.image, Glyph::kNoImage);
  Pixel centre = pixels.centreOf(atlas.images[icon.image]);
  EXPECT_EQ((std::vector<int>{centre.r, centre.g, centre.b, centre.a}),
            (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(font->glyph(0x4E00).image, Glyph::kNoImage);
}

}  // namespace
}  // namespace kavrion::video
