// Bitmap fonts: ".fnt" versions 1 and 2, ".sym" texts, image numbering, the
// blank's advance, codes without glyph and the font cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {
namespace {

using test::fntFile;
using test::GlyphImage;
using test::numberedImages;
using test::symFile;

class FontTest : public test::FontFixture {};

TEST_F(FontTest, Version1RecordsGiveMetricsInPixels) {
  std::string fnt = fntFile(1, {}, {{'A', -256, 1280}, {'B', 64, 1408}, {'C', 0, 0}});
  ASSERT_EQ(fnt.size(), 20u);
  putFont("fonts/plain", numberedImages(3), "fnt", fnt);
  BitmapFont* font = loadFont("fonts/plain");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name.c_str(), "plain");
  EXPECT_EQ(font->glyph('A').image, 0);
  EXPECT_FLOAT_EQ(font->glyph('A').xOffset, -2.0f);
  EXPECT_FLOAT_EQ(font->glyph('A').advance, 10.0f);
  EXPECT_EQ(font->glyph('B').image, 1);
  EXPECT_FLOAT_EQ(font->glyph('B').xOffset, 0.5f);
  EXPECT_FLOAT_EQ(font->glyph('B').advance, 11.0f);
  EXPECT_EQ(font->glyph('C').image, 2);
  // Without a header both metrics are the first glyph's height.
  EXPECT_FLOAT_EQ(font->glyphHeight, 20.0f);
  EXPECT_FLOAT_EQ(font->firstMetric, 20.0f);
  EXPECT_FLOAT_EQ(font->lineHeight, 20.0f);
  EXPECT_FLOAT_EQ(font->fallbackAdvance, 7.5f);
  ASSERT_NE(font->atlas, nullptr);
  EXPECT_EQ(font->atlas->imageCount, 3u);
  delete font;
}

// The table holds only the pages of the font's codes (and the blank's); every
// other code reads as missing, at a page's first and last code as well.
TEST_F(FontTest, TheGlyphTableHoldsOnlyThePagesOfItsCodes) {
  putFont("paged", numberedImages(3), "fnt",
          fntFile(1, {}, {{'A', 0, 1280}, {0x0416, 0, 1280}, {0xFFFF, 0, 1280}}));
  BitmapFont* font = loadFont("paged.fnt");
  ASSERT_NE(font, nullptr);
  uint32_t held = 0;
  for (const Glyph* page : font->pages) held += page ? 1 : 0;
  EXPECT_EQ(held, 3u);  // 0x00 (with the blank), 0x04, 0xFF
  EXPECT_EQ(font->glyph(0x0416).image, 1);
  EXPECT_EQ(font->glyph(0xFFFF).image, 2);
  for (uint16_t code : {0x0100, 0x01FF, 0x0400, 0x0415, 0xFF00, 0xFFFE}) {
    EXPECT_EQ(font->glyph(code).image, Glyph::kNoImage) << code;
    EXPECT_FLOAT_EQ(font->glyph(code).xOffset, 0.0f) << code;
    EXPECT_FLOAT_EQ(font->glyph(code).advance, font->fallbackAdvance) << code;
  }
  delete font;
}

TEST_F(FontTest, Version2HeaderGivesFirstMetricAndLineHeight) {
  putFont("big", numberedImages(2), "fnt",
          fntFile(2, {6400, 8192}, {{'x', 128, 1280}, {'y', 0, 640}}));
  BitmapFont* font = loadFont("big.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->firstMetric, 50.0f);
  EXPECT_FLOAT_EQ(font->lineHeight, 64.0f);
  EXPECT_FLOAT_EQ(font->glyphHeight, 20.0f);
  EXPECT_FLOAT_EQ(font->glyph('x').xOffset, 1.0f);
  EXPECT_FLOAT_EQ(font->glyph('y').advance, 5.0f);
  EXPECT_EQ(font->glyph('y').image, 1);
  delete font;
}

// The record number is the image's name, not its position in the atlas; the
// first image of a number is the glyph's.
TEST_F(FontTest, ImagesAreMatchedToRecordsByName) {
  putFont("named", {{"2", 30, 24}, {"0", 10, 20}, {"1", 20, 22}, {"1", 99, 99}}, "fnt",
          fntFile(1, {}, {{'a', 0, 128}, {'b', 0, 128}, {'c', 0, 128}}));
  BitmapFont* font = loadFont("named");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph('a').image, 1);
  EXPECT_EQ(font->glyph('b').image, 2);
  EXPECT_EQ(font->glyph('c').image, 0);
  EXPECT_FLOAT_EQ(font->glyphHeight, 20.0f);
  EXPECT_FLOAT_EQ(font->fallbackAdvance, 60.0f * 3 / 12);
  delete font;
}

TEST_F(FontTest, SymFileWithByteOrderMarkAndLineEnds) {
  putFont("fonts/sym", {{"0", 4, 20}, {"1", 12, 20}, {"2", 14, 20}, {"3", 1, 20}, {"4", 2, 20}},
          "sym", symFile({0xFEFF, 'A', ' ', 'B', '\r', '\n'}));
  BitmapFont* font = loadFont("fonts/sym");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph(0xFEFF).image, 0);
  EXPECT_EQ(font->glyph('A').image, 1);
  EXPECT_EQ(font->glyph('B').image, 2);
  EXPECT_EQ(font->glyph('\r').image, 3);
  EXPECT_EQ(font->glyph('\n').image, 4);
  // Advances are the images' widths, offsets 0; no header metrics.
  EXPECT_FLOAT_EQ(font->glyph('A').advance, 12.0f);
  EXPECT_FLOAT_EQ(font->glyph('B').advance, 14.0f);
  EXPECT_FLOAT_EQ(font->glyph('B').xOffset, 0.0f);
  EXPECT_FLOAT_EQ(font->lineHeight, 20.0f);
  EXPECT_EQ(font->glyph(' ').image, Glyph::kNoImage);
  delete font;
}

TEST_F(FontTest, SymFileStopsAtAZeroUnitAndIgnoresAnOddByte) {
  std::string sym = symFile({' ', 'x', 0, 'y'});
  putFont("stop", numberedImages(2), "sym", sym + "\x01");
  BitmapFont* font = loadFont("stop");
  ASSERT_NE(font, nullptr);
  // The first unit is kept whatever it is, a blank included.
  EXPECT_EQ(font->glyph(' ').image, 0);
  EXPECT_EQ(font->glyph('x').image, 1);
  EXPECT_EQ(font->glyph('y').image, Glyph::kNoImage);
  delete font;
}

TEST_F(FontTest, FntIsPreferredOverSym) {
  putFont("both", numberedImages(1), "sym", symFile({'s'}));
  files_.put("both.fnt", fntFile(1, {}, {{'f', 0, 128}}));
  BitmapFont* font = loadFont("both");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph('f').image, 0);
  EXPECT_EQ(font->glyph('s').image, Glyph::kNoImage);
  delete font;
}

TEST_F(FontTest, TheBlankAdvancesByTheTruncatedFallback) {
  // Widths 10, 13 and 10: fallback 0.75 x 11 = 8.25; the blank's record is overridden.
  putFont("blank", {{"0", 10, 20}, {"1", 13, 20}, {"2", 10, 20}}, "fnt",
          fntFile(1, {}, {{' ', 256, 3000}, {'a', 0, 128}, {'b', 0, 128}}));
  BitmapFont* font = loadFont("blank");
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->fallbackAdvance, 8.25f);
  EXPECT_EQ(font->glyph(' ').image, 0);
  EXPECT_FLOAT_EQ(font->glyph(' ').xOffset, 0.0f);
  EXPECT_FLOAT_EQ(font->glyph(' ').advance, 8.0f);
  delete font;

  putFont("noblank", {{"0", 10, 20}}, "fnt", fntFile(1, {}, {{'a', 0, 128}}));
  font = loadFont("noblank");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph(' ').image, Glyph::kNoImage);
  EXPECT_FLOAT_EQ(font->glyph(' ').advance, 7.0f);
  delete font;
}

// A code the font lacks reads as a blank of the fallback advance, never as
// undefined metrics; a later record of a code replaces an earlier one.
TEST_F(FontTest, CodesWithoutGlyphHaveDefinedMetrics) {
  putFont("gaps", numberedImages(3), "fnt",
          fntFile(1, {}, {{'a', 0, 128}, {'a', 128, 256}, {0xFFFF, 0, 384}}));
  BitmapFont* font = loadFont("gaps");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph('a').image, 1);
  EXPECT_FLOAT_EQ(font->glyph('a').advance, 2.0f);
  EXPECT_EQ(font->glyph(0xFFFF).image, 2);
  for (uint16_t code : {uint16_t('z'), uint16_t(0), uint16_t(0xD800), uint16_t(0xFFFE)}) {
    EXPECT_EQ(font->glyph(code).image, Glyph::kNoImage);
    EXPECT_EQ(font->glyph(code).xOffset, 0.0f);
    EXPECT_FLOAT_EQ(font->glyph(code).advance, 7.5f);
  }
  delete font;
}

struct NumberingCase {
  const char* label;
  std::vector<GlyphImage> images;
  uint32_t records;
};

class FontNumberingTest : public test::FontFixture,
                          public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(FontNumberingTest, ImageNamesMustNumberTheRecordsExactly) {
  const NumberingCase& c = GetParam();
  std::vector<test::FntRecord> records;
  for (uint32_t i = 0; i < c.records; ++i) records.push_back({uint16_t('a' + i), 0, 128});
  putFont("n", c.images, "fnt", fntFile(1, {}, records));
  EXPECT_EQ(loadFont("n"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontNumberingTest,
    ::testing::Values(
        NumberingCase{"an image numbered beyond the records",
                      {{"0", 1, 1}, {"1", 1, 1}, {"2", 1, 1}, {"3", 1, 1}, {"7", 1, 1}},
                      5},
        NumberingCase{"a record without image", {{"0", 1, 1}, {"0", 1, 1}, {"2", 1, 1}}, 3},
        NumberingCase{"more records than images", {{"0", 1, 1}, {"1", 1, 1}}, 3},
        // A name that is not a number counts as 0, so 1 has no image.
        NumberingCase{"a name that is not a number", {{"0", 1, 1}, {"one", 1, 1}}, 2},
        // Numbers are kept in 16 bits: 65537 is 1, 65536 is 0.
        NumberingCase{"a number cut to 16 bits", {{"65536", 1, 1}, {"65536", 1, 1}}, 2}),
    test::ByLabel());

TEST_F(FontTest, NumbersCutTo16BitsStillName) {
  putFont("wrap", {{"65537", 1, 1}, {"65536", 1, 1}}, "fnt",
          fntFile(1, {}, {{'a', 0, 128}, {'b', 0, 128}}));
  BitmapFont* font = loadFont("wrap");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyph('a').image, 1);
  EXPECT_EQ(font->glyph('b').image, 0);
  delete font;
}

TEST_F(FontTest, MissingFilesGiveNull) {
  EXPECT_EQ(loadFont("nothing"), nullptr);
  // Metrics without an atlas, and an atlas without description (no names).
  files_.put("bare.fnt", fntFile(1, {}, {{'a', 0, 128}}));
  EXPECT_EQ(loadFont("bare"), nullptr);
  files_.put("bare.png", test::imageFile(8, 8));
  EXPECT_EQ(loadFont("bare"), nullptr);
}

class FontCacheTest : public test::FontFixture {};

TEST_F(FontCacheTest, OneFontPerName) {
  putFont("localized/fonts/adlibbt64", numberedImages(1), "fnt", fntFile(1, {}, {{'a', 0, 128}}));
  setFontFolder("localized/fonts/");
  EXPECT_EQ(makeFontPath("adlibbt64"), "localized/fonts/adlibbt64");
  BitmapFont* font = getFont("adlibbt64");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name.c_str(), "adlibbt64");
  EXPECT_EQ(getFont("adlibbt64"), font);
  EXPECT_EQ(getFont("Adlibbt64"), nullptr);
}

TEST_F(FontCacheTest, AFailingNameIsTriedAgain) {
  files_.put("candarab32.fnt", fntFile(1, {}, {{'a', 0, 128}}));  // no image yet
  EXPECT_EQ(getFont("candarab32"), nullptr);
  std::vector<std::string> first = takeLines();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(getFont("candarab32"), nullptr);
  EXPECT_TRUE(takeLines().empty()) << "the missing image is reported once";

  putFont("candarab32", numberedImages(1), "fnt", fntFile(1, {}, {{'a', 0, 128}}));
  takeLines();
  EXPECT_NE(getFont("candarab32"), nullptr);
}

TEST_F(FontCacheTest, WithoutFolderTheNameIsThePath) {
  EXPECT_EQ(makeFontPath("x"), "x");
  putFont("fonts/a", numberedImages(1), "fnt", fntFile(1, {}, {{'a', 0, 128}}));
  putFont("other/a", numberedImages(1), "fnt", fntFile(1, {}, {{'b', 0, 128}}));
  BitmapFont* first = getFont("fonts/a");
  ASSERT_NE(first, nullptr);
  // Cached under its own name "a"; a second font of that name is still handed
  // out (and released with the others), never mistaken for the first.
  EXPECT_EQ(getFont("a"), first);
  BitmapFont* second = getFont("other/a");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->glyph('b').image, 0);
  EXPECT_EQ(getFont("a"), first);
}

TEST_F(FontCacheTest, ReleaseFontsFreesFontsTexturesAndFolder) {
  putFont("fonts/r", numberedImages(1), "fnt", fntFile(1, {}, {{'a', 0, 128}}));
  setFontFolder("fonts");
  BitmapFont* font = getFont("r");
  ASSERT_NE(font, nullptr);
  Texture* texture = font->atlas->texture;
  texture->retain();  // kept alive to be asked about after the release
  releaseFonts();
  EXPECT_EQ(texturesmanager::getUseCount(texture), 0);
  EXPECT_EQ(texture->release(), 0u);
  EXPECT_EQ(makeFontPath("r"), "r");
  EXPECT_EQ(getFont("r"), nullptr);
}

}  // namespace
}  // namespace kavrion::video
