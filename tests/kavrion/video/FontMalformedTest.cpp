// Malformed ".fnt" and ".sym" files: counts and sizes come from the file's own
// length; a bad file gives its diagnostic and no font, never a crash or a read
// past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "kavrion/video/render2d/BitmapFont.h"

namespace kavrion::video {
namespace {

using test::fntFile;
using test::symFile;

// One row of the tables below. A row that expects a refusal has glyphs 0 and a message; a row that
// loads has its glyph count and an empty message, which is not read.
struct MalformedFontCase {
  const char* label;
  const char* extension;
  std::string bytes;
  uint32_t images;      // numbered 0 to images - 1
  uint32_t glyphs;      // of the font that loads; 0 when none may
  std::string message;  // the loader's line, after "kavrion::video::loadFont: "
};

class FontMalformedTest : public test::FontFixture,
                          public ::testing::WithParamInterface<MalformedFontCase> {};

TEST_P(FontMalformedTest, IsRefusedWithItsMessageOrLoadsWhatItHolds) {
  const MalformedFontCase& c = GetParam();
  // The images are valid in every row, so only the description's bytes or a count that disagrees
  // with them can cause a refusal.
  putFont("bad", test::numberedImages(c.images), c.extension, c.bytes);
  BitmapFont* font = loadFont("bad");
  std::vector<std::string> messages;
  for (const std::string& text : takeLines()) {
    // Lines about texture files not found come from looking for the atlas, not from the font's
    // bytes, and would upset the exact comparison below.
    if (text.find("can't find texture file") == std::string::npos) messages.push_back(text);
  }
  if (c.glyphs == 0) {
    EXPECT_EQ(font, nullptr);
    // Comparing the whole list also proves that a refused file is reported once, with no second
    // message.
    EXPECT_EQ(messages, std::vector<std::string>{"kavrion::video::loadFont: " + c.message});
    return;
  }
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(messages.empty());
  uint32_t glyphs = 0;
  // The counter is wider than a code, because a 16-bit one would wrap to 0 after 0xFFFF and the
  // loop could not end. Codes are counted, not records, so a code that occurs twice would count
  // once.
  for (uint32_t code = 0; code < BitmapFont::kCodeUnits; ++code) {
    if (font->glyph(static_cast<uint16_t>(code)).image != Glyph::kNoImage) ++glyphs;
  }
  EXPECT_EQ(glyphs, c.glyphs);
  delete font;
}

// Gives consecutive codes from 'a', each 128 units or one pixel wide. A count of 0 leaves only the
// two version bytes, to which a row can append raw records.
std::string version1(uint32_t count) {
  std::vector<test::FntRecord> list;
  for (uint32_t i = 0; i < count; ++i) list.push_back({static_cast<uint16_t>('a' + i), 0, 128});
  return fntFile(1, {}, list);
}

// A version 1 file is two version bytes and six bytes per record; a shorter version reads as 0,
// and an incomplete record at the end is ignored. The two size rows lie on either side of the read
// limit: 2 + 65537 x 6 = 393224 bytes are still read and refused by their record count, while
// 400000 bytes are refused unread.
INSTANTIATE_TEST_SUITE_P(
    Fnt, FontMalformedTest,
    ::testing::Values(
        MalformedFontCase{"empty", "fnt", "", 1, 0, "unsupported font version 0 in file 'bad.fnt'"},
        MalformedFontCase{"one byte", "fnt", "\x01", 1, 0,
                          "unsupported font version 0 in file 'bad.fnt'"},
        MalformedFontCase{"version 3", "fnt", fntFile(3, {}, {{'a', 0, 128}}), 1, 0,
                          "unsupported font version 3 in file 'bad.fnt'"},
        MalformedFontCase{"version 1 without records", "fnt", fntFile(1, {}, {}), 1, 0,
                          "0 glyph records in font file 'bad.fnt'"},
        MalformedFontCase{"version 2 cut in its header", "fnt", fntFile(2, {6400}, {}) + "\x01", 1,
                          0, "0 glyph records in font file 'bad.fnt'"},
        MalformedFontCase{"version 2 without records", "fnt", fntFile(2, {6400, 8192}, {}), 1, 0,
                          "0 glyph records in font file 'bad.fnt'"},
        // Two bytes after one version-2 record are no second record.
        MalformedFontCase{"version 2 with a trailing word", "fnt",
                          fntFile(2, {6400, 8192}, {{'a', 0, 128}}) + "zz", 1, 1, ""},
        MalformedFontCase{"version 1 with a cut record", "fnt",
                          fntFile(1, {}, {{'a', 0, 128}}) + "abcde", 1, 1, ""},
        MalformedFontCase{"more records than images", "fnt", version1(3), 2, 0,
                          "3 glyphs but 2 images in font 'bad.fnt'"},
        MalformedFontCase{"more records than any font holds", "fnt",
                          version1(0) + std::string(65537 * 6, 'a'), 1, 0,
                          "65537 glyph records in font file 'bad.fnt'"},
        MalformedFontCase{"larger than any font", "fnt", std::string(400000, '\x01'), 1, 0,
                          "can't read font file 'bad.fnt'"}),
    test::ByLabel());

// Symbols are 16-bit units, so a single byte counts as an empty file. The first unit is kept even
// if it is zero, which is why {0, 'b'} gives two glyphs, while later blanks take no image: 'a' and
// three blanks need just one.
INSTANTIATE_TEST_SUITE_P(
    Sym, FontMalformedTest,
    ::testing::Values(MalformedFontCase{"empty", "sym", "", 1, 0, "empty symbol file 'bad.sym'"},
                      MalformedFontCase{"one byte", "sym", "A", 1, 0,
                                        "empty symbol file 'bad.sym'"},
                      MalformedFontCase{"blanks only after the first unit", "sym",
                                        symFile({'a', ' ', ' ', ' '}), 1, 1, ""},
                      MalformedFontCase{"a zero first unit", "sym", symFile({0, 'b'}), 2, 2, ""},
                      MalformedFontCase{"more units than images", "sym", symFile({'a', 'b', 'c'}),
                                        2, 0, "3 glyphs but 2 images in font 'bad.sym'"}),
    test::ByLabel());

}  // namespace
}  // namespace kavrion::video
