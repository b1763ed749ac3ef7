// Text blocks: line widths and breaking, alignment, the colour and slant
// mark-up, the cut at the box edges, line pitch, and the fraction drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/String.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "support/RecordingDriver.h"
#include "support/Render2DTestAtlas.h"
#include "support/StandardVertex.h"

namespace kavrion::video {
namespace {

// No blank is listed, so the font has no image for it. The caret is, because a caret that starts
// no code is laid out as an ordinary glyph. A character's place in this string is also its image
// name and sets its cell in the atlas.
const char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789^";

// Every glyph 10 x 30 with advance 10 and line height 40; 'W' is 20 wide. The
// blank has no image and advances by trunc(0.75 x the mean width) = 7.
BitmapFont* makeFont() {
  std::vector<GlyphRecord> records;
  std::string xml = "<texture_atlas version='1' width='1280' height='30'>";
  // Cells start 20 pixels apart, so the double-width 'W' doesn't run into its neighbour: 63
  // characters take 1260 of the 1280 pixels. The mean width is 640 / 63, about 10.16, and three
  // quarters of that is 7.6, hence the blank's 7.
  for (uint16_t i = 0; kCharacters[i]; ++i) {
    bool wide = kCharacters[i] == 'W';
    xml += "<image name='" + std::to_string(i) + "' x='" + std::to_string(20 * i) +
           "' y='0' width='" + (wide ? "20" : "10") + "' height='30'/>";
    records.push_back({static_cast<uint16_t>(kCharacters[i]), i, 0.0f, wide ? 20.0f : 10.0f});
  }
  xml += "</texture_atlas>";
  TextureAtlas* atlas = test::makeAtlas(test::solidTexture(1280, 30, 0xFFFFFFFF, "font"), xml);
  FontHeaderMetrics header = {30.0f, 40.0f};
  // The caller owns the font; both fixtures hold it in a unique_ptr.
  return new BitmapFont(atlas, records.data(), static_cast<uint32_t>(records.size()), &header);
}

using GlyphVertex = test::StandardVertex;

// Works on a mesh without any driver: the tests read the vertices straight from the mesh's buffer
// after a layout.
class TextMeshTest : public ::testing::Test {
 protected:
  TextMeshTest() : font_(makeFont()), mesh_(new TextMesh(font_.get())) {}

  const GlyphVertex* vertices() const {
    // There is no buffer until a text is set, and a larger text can replace it, so fetch this
    // pointer again after each change of text.
    return reinterpret_cast<const GlyphVertex*>(mesh_->vertexBuffer->data);
  }
  // Top-left corner of glyph n.
  const GlyphVertex& topLeft(uint32_t n) const { return vertices()[6 * n]; }
  // A glyph is two triangles, six vertices in the order top left, top right, bottom left, top
  // right, bottom right, bottom left. That makes vertex 4 the bottom right corner.
  const GlyphVertex& bottomRight(uint32_t n) const { return vertices()[6 * n + 4]; }
  // The lines nextLine finds, as "text|width".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (uint32_t p = 0; mesh_->text[p] != 0;) {
      float width = 0.0f;
      // The result is where the next line starts, so a line keeps its newline or the blank it
      // broke at, although neither adds to the width.
      uint32_t end = mesh_->nextLine(p, width);
      std::string line;
      for (uint32_t q = p; q < end; ++q)
        line += mesh_->text[q] == '\n' ? '/' : char(mesh_->text[q]);
      // The width is printed in whole tenths, so 22 pixels reads as 220.
      out.push_back(line + "|" + std::to_string(static_cast<int>(width * 10)));
      p = end;
    }
    return out;
  }
  // Setting a text marks the mesh for layout even when the text is unchanged, so this rebuilds the
  // vertices on each call.
  void layOut(const char* text) {
    mesh_->setText(text);
    mesh_->layout();
  }

  std::unique_ptr<BitmapFont> font_;
  std::unique_ptr<TextMesh> mesh_;
};

TEST_F(TextMeshTest, ConstructionDefaults) {
  EXPECT_EQ(mesh_->linePitch, 40);
  EXPECT_EQ(mesh_->boxWidth, 32767);
  EXPECT_EQ(mesh_->alignment, kAlignLeft);
  EXPECT_EQ(mesh_->colour, kWhite);
  EXPECT_TRUE(mesh_->layoutNeeded);
  EXPECT_EQ(mesh_->capacity, 0u);
  EXPECT_EQ(mesh_->vertexBuffer, nullptr);
  // A layout before any text is set must cope with the missing buffer and leave an empty result.
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 0u);
  EXPECT_EQ(mesh_->bounds, kEmptyRectangle);
}

// Widths in tenths of a pixel.
TEST_F(TextMeshTest, LineBreakingAndWidths) {
  // Spacing goes between glyphs only: "AB" with 2 is 10 + 2 + 10 = 22. A blank at the end of a
  // line is not measured: "AAAAAA BBBBB" would be 117 wide in a box of 100, so it breaks after the
  // blank and the first line counts 60. A line may fill the box exactly, as 30 in 30 does. A glyph
  // wider than the box still gets a line of its own, since otherwise the breaking would never
  // advance.
  struct Case {
    const char* text;
    int32_t spacing, box;
    bool wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB", 2, 32767, false, {"AB|220"}},
      {"AB\n", 2, 32767, false, {"AB/|220"}},
      {"AB\nCD", 0, 32767, false, {"AB/|200", "CD|200"}},
      {"A\x01"
       "B",
       0,
       32767,
       false,
       {"A\x01"
        "B|200"}},
      {"^900AB^C", 0, 32767, false, {"^900AB^C|200"}},
      {"AA B", 0, 32767, false, {"AA B|370"}},
      {"AB ", 0, 32767, false, {"AB |200"}},
      {"AAAAAA BBBBB", 0, 100, true, {"AAAAAA |600", "BBBBB|500"}},
      {"AAAAAA BBBBB", 2, 100, true, {"AAAAAA |700", "BBBBB|580"}},
      {"ABCDEFG", 0, 35, true, {"ABC|300", "DEF|300", "G|100"}},
      {"W", 0, 15, true, {"W|200"}},
      {"AAW", 0, 25, true, {"AA|200", "W|200"}},
      {"A^900BC^C D", 0, 30, true, {"A^900BC^C |300", "D|100"}},
      {"AB CD", 0, 32767, true, {"AB CD|470"}},
  };
  for (const Case& c : cases) {
    // One mesh serves all the cases, so each case sets spacing, box and wrapping anew. The second
    // pitch argument adds to the distance between lines and has no part in widths.
    mesh_->setPitch(c.spacing, 0);
    mesh_->setBox(c.box, 1000);
    mesh_->setWordWrap(c.wrap);
    mesh_->setText(c.text);
    EXPECT_EQ(lines(), c.lines) << c.text;
  }
}

TEST_F(TextMeshTest, MeasureWordSkipsMarkUp) {
  mesh_->setPitch(3, 0);
  mesh_->setText("^151AB^C^ICD EF");
  uint32_t units = 0;
  // Letters on both sides of the codes belong to one word: 4 x 10 + 3 x 3 = 49. The unit count
  // includes the mark-up: 4 for ^151, 2 each for ^C and ^I, and 4 letters give 12.
  EXPECT_FLOAT_EQ(mesh_->measureWord(0, units), 49.0f);  // 4 glyphs, 3 spacings
  EXPECT_EQ(units, 12u);
  // Index 12 is the blank that ended the word. Starting there gives an empty word, and the count
  // must be reset from 12 to 0.
  EXPECT_EQ(mesh_->measureWord(12, units), 0.0f);
  EXPECT_EQ(units, 0u);
}

TEST_F(TextMeshTest, GlyphQuadsFollowThePenAndTheFont) {
  mesh_->setPitch(2, 0);
  layOut("AW\nB C");
  ASSERT_EQ(mesh_->glyphCount, 5u);  // the blank is a glyph too
  // The pen moves by advance plus spacing: 'W' starts at 10 + 2 = 12, and in the second line the
  // blank covers 12 to 19, which puts 'C' at 19 + 2 = 21.
  const float lefts[5] = {0, 12, 0, 12, 21};
  const float rights[5] = {10, 32, 10, 19.0f, 31};
  const float tops[5] = {0, 0, 40, 40, 40};
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(topLeft(i).x, lefts[i]) << i;
    EXPECT_EQ(bottomRight(i).x, std::floor(rights[i])) << i;
    EXPECT_EQ(topLeft(i).y, tops[i]) << i;
    EXPECT_EQ(bottomRight(i).y, tops[i] + 30) << i;
  }
  // Corner order and texture rectangle: 'A' is image 0 of the 1280-wide atlas.
  const GlyphVertex* v = vertices();
  EXPECT_FLOAT_EQ(v[1].u, 10.0f / 1280);
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[2].v, 1.0f);
  EXPECT_EQ(v[3].x, v[1].x);
  EXPECT_EQ(v[5].x, v[2].x);
  EXPECT_EQ(vertices()[6 * 3].u, 0.0f);  // the blank has no image
  // The right edge comes from the wider first line (32), the bottom from the second line's top
  // plus the glyph height, 40 + 30, not from the line pitch.
  EXPECT_EQ(mesh_->bounds, (Rectangle{0, 0, 32, 70}));
}

// A colour code is a caret and three digits, for red, green and blue. The expected channels fit 28
// x digit + 3: 9 gives FF, 6 gives AB, 5 gives 8F, 1 gives 1F and 0 gives 03. ^C returns to the
// mesh's own colour. An incomplete or malformed code is drawn as plain characters, so "^9x0" makes
// four glyphs.
TEST_F(TextMeshTest, ColourMarkUp) {
  mesh_->setColor(0xFF000000);
  struct Case {
    const char* text;
    std::vector<uint32_t> colours;
  } cases[] = {
      {"^900red^Cblack",
       {0xFFFF0303, 0xFFFF0303, 0xFFFF0303, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000}},
      {"^960a^151b^999c", {0xFFFFAB03, 0xFF1F8F1F, 0xFFFFFFFF}},
      {"^9x0", {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
      {"a^", {0xFF000000, 0xFF000000}},
      {"^12", {0xFF000000, 0xFF000000, 0xFF000000}},
  };
  for (const Case& c : cases) {
    // Each layout starts from the mesh's colour: the case before "^9x0" ends in white, yet this
    // one comes out black.
    layOut(c.text);
    ASSERT_EQ(mesh_->glyphCount, c.colours.size()) << c.text;
    for (uint32_t i = 0; i < mesh_->glyphCount; ++i) {
      for (int k = 0; k < 6; ++k)
        EXPECT_EQ(vertices()[6 * i + k].colour, c.colours[i]) << c.text << " " << i;
    }
  }
  mesh_->setColor(0x80000000);
  layOut("^999a");
  EXPECT_EQ(topLeft(0).colour, 0x80FFFFFFu);  // the code keeps the alpha
}

// Only the top corners move, and half of 7 counts as 3, so 'B' has its top at 13 to 23 and its
// bottom at 10 to 20. The pen ignores the slant, which leaves 'C' at 20. ^C ends the slant as well
// as the colour.
TEST_F(TextMeshTest, SlantShiftsTheTopCornersUntilReset) {
  layOut("A^IB^CC");
  ASSERT_EQ(mesh_->glyphCount, 3u);
  const GlyphVertex* v = vertices();
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[6].x, 13.0f);  // 10 + half the blank's 7
  EXPECT_EQ(v[6 + 1].x, 23.0f);
  EXPECT_EQ(v[6 + 2].x, 10.0f);
  EXPECT_EQ(v[6 + 4].x, 20.0f);
  EXPECT_EQ(v[12].x, 20.0f);
  EXPECT_EQ(mesh_->bounds.right, 30);
}

TEST_F(TextMeshTest, HorizontalAlignmentAndTheCutAtTheBox) {
  // Left wins over right, right wins over centre, and no flag at all means left. A glyph cut by
  // the box edge has its texture coordinates cut in step, so it isn't squeezed.
  struct Case {
    int32_t alignment, box;
    const char* text;
    float firstLeft, firstULeft;
    uint32_t glyphs;
  } cases[] = {
      {kAlignLeft, 100, "ABC", 0, 0, 3},
      {kAlignRight, 100, "ABC", 70, 0, 3},
      {kAlignCentre, 100, "ABC", 35, 0, 3},
      {kAlignLeft | kAlignRight, 100, "ABC", 0, 0, 3},
      {kAlignRight | kAlignCentre, 100, "ABC", 70, 0, 3},
      {0, 100, "ABC", 0, 0, 3},
      // 40 pixels wide in 30: the pen starts at -5, so 'A' keeps its right half
      {kAlignCentre, 30, "ABCD", 0, 5.0f / 1280, 4},
      // 60 wide: 'A' lies wholly left of the box, 'B' (at u 20..30) keeps its right half
      {kAlignCentre, 30, "ABCDEF", 0, 25.0f / 1280, 4},
  };
  for (const Case& c : cases) {
    mesh_->setAlignment(c.alignment);
    mesh_->setBox(c.box, 100);
    layOut(c.text);
    // Glyphs wholly outside are not stored, so glyph 0 is the first visible one. For "ABCDEF" the
    // pen starts at (30 - 60) / 2 = -15: 'A' and 'F' drop out, while 'B' and 'E' are cut.
    ASSERT_EQ(mesh_->glyphCount, c.glyphs) << c.alignment << " " << c.text;
    EXPECT_EQ(topLeft(0).x, c.firstLeft) << c.alignment << " " << c.text;
    EXPECT_NEAR(topLeft(0).u, c.firstULeft, 1e-6) << c.alignment << " " << c.text;
    EXPECT_LE(mesh_->bounds.right, c.box);
  }
}

TEST_F(TextMeshTest, VerticalCentreCutsAndSkipsLines) {
  // Pitch 40, cell 30, five lines in a box 100 high: y starts at -45.
  mesh_->setAlignment(kAlignLeft | kAlignMiddle);
  mesh_->setBox(100, 100);
  mesh_->setColor(0xFF000000);
  // The block is 4 x 40 + 30 = 190 high, and (100 - 190) / 2 = -45. 'A' ends at -15 and 'E' starts
  // at 115, so both are skipped; 'B' loses its top 5 rows and 'D' its bottom 5.
  layOut("^900A\nB\nC\nD\nE");
  ASSERT_EQ(mesh_->glyphCount, 3u);
  struct Line {
    float top, bottom, vTop, vBottom;
  } expected[] = {{0, 25, 5.0f / 30, 1}, {35, 65, 0, 1}, {75, 100, 0, 25.0f / 30}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(topLeft(i).y, expected[i].top) << i;
    EXPECT_EQ(bottomRight(i).y, expected[i].bottom) << i;
    EXPECT_NEAR(topLeft(i).v, expected[i].vTop, 1e-6) << i;
    EXPECT_NEAR(bottomRight(i).v, expected[i].vBottom, 1e-6) << i;
    EXPECT_EQ(topLeft(i).colour, 0xFFFF0303u) << "the skipped line's code applies";
  }
  EXPECT_EQ(mesh_->bounds, (Rectangle{0, 0, 10, 100}));
}

TEST_F(TextMeshTest, BottomAlignmentAndLinePitch) {
  mesh_->setBox(100, 30);
  mesh_->setAlignment(kAlignBottom);
  // The block is 110 high in a box of 30, so it starts at -80 and only 'C', at 0 to 30, is
  // visible. Its colour and slant come from codes in the first line, so skipped lines must still
  // be read for mark-up.
  layOut("^I^151A\nB\nC");
  ASSERT_EQ(mesh_->glyphCount, 1u);
  EXPECT_EQ(bottomRight(0).y, 30.0f);
  EXPECT_EQ(topLeft(0).y, 0.0f);
  EXPECT_EQ(topLeft(0).colour, 0xFF1F8F1Fu);
  EXPECT_EQ(topLeft(0).x, 3.0f);  // the slant carries over too

  mesh_->setBox(100, 1000);
  mesh_->setAlignment(kAlignLeft);
  mesh_->setPitch(0, 5);
  layOut("A\nB\nC");
  // The extra 5 adds to the line height: 2 x (40 + 5) = 90.
  EXPECT_EQ(topLeft(2).y, 90.0f);
  mesh_->setScale(2.0f);
  layOut("A\nB");
  EXPECT_EQ(topLeft(1).y, 45.0f);  // the pitch is not scaled
  // The glyph itself does scale: 45 + 2 x 30 = 105.
  EXPECT_EQ(bottomRight(1).y, 105.0f);
  EXPECT_EQ(bottomRight(0).x, 20.0f);
}

// Mark-up in a line outside the box is read exactly as inside it: a caret that
// starts no code changes nothing.
TEST_F(TextMeshTest, MarkUpOutsideTheBoxIsParsedAsInside) {
  mesh_->setBox(100, 30);
  mesh_->setAlignment(kAlignBottom);
  mesh_->setColor(0xFF000000);
  // The first line lies at -40 to -10, above the box. Were its "^9x0" taken for a colour code, 'A'
  // would not come out black.
  layOut("^9x0\nA");
  ASSERT_EQ(mesh_->glyphCount, 1u);
  EXPECT_EQ(topLeft(0).colour, 0xFF000000u);
}

TEST_F(TextMeshTest, LayoutRunsOnlyAfterAChange) {
  layOut("AB");
  // The steps build on each other: a "same" step repeats a default or a value still in force, so
  // their order matters. A new position needs no layout, while setText asks for one even for an
  // equal text.
  struct Step {
    const char* what;
    void (*change)(TextMesh&);
    bool needed;
  } steps[] = {
      {"same colour", [](TextMesh& m) { m.setColor(kWhite); }, false},
      {"colour", [](TextMesh& m) { m.setColor(0xFF00FF00); }, true},
      {"position", [](TextMesh& m) { m.setPosition(5, 5); }, false},
      {"same box", [](TextMesh& m) { m.setBox(32767, 32767); }, false},
      {"box", [](TextMesh& m) { m.setBox(50, 50); }, true},
      {"scale within epsilon", [](TextMesh& m) { m.setScale(1.0f + 1e-8f); }, false},
      {"scale", [](TextMesh& m) { m.setScale(1.5f); }, true},
      {"same alignment", [](TextMesh& m) { m.setAlignment(kAlignLeft); }, false},
      {"alignment", [](TextMesh& m) { m.setAlignment(kAlignRight); }, true},
      {"same pitch", [](TextMesh& m) { m.setPitch(0, 0); }, false},
      {"pitch", [](TextMesh& m) { m.setPitch(0, 1); }, true},
      {"same wrap", [](TextMesh& m) { m.setWordWrap(false); }, false},
      {"wrap", [](TextMesh& m) { m.setWordWrap(true); }, true},
      {"same font", [](TextMesh& m) { m.setFont(m.font); }, false},
      {"text", [](TextMesh& m) { m.setText("AB"); }, true},
  };
  for (const Step& s : steps) {
    s.change(*mesh_);
    EXPECT_EQ(mesh_->layoutNeeded, s.needed) << s.what;
    // Clears the flag, so that the next step's result is its own.
    mesh_->layout();
    EXPECT_FALSE(mesh_->layoutNeeded);
  }
  EXPECT_EQ(mesh_->positionX, 5);
}

TEST_F(TextMeshTest, BuffersGrowToTwiceTheNeedAndKeepTheText) {
  mesh_->setText("ABC");
  // Capacity is twice the need, and the need includes the terminator: (3 + 1) x 2 = 8, with six
  // vertices for each place, 48.
  EXPECT_EQ(mesh_->capacity, 8u);
  EXPECT_EQ(mesh_->vertexBuffer->format.vertexCount, 48u);
  EXPECT_EQ(mesh_->characterCount, 3u);
  VertexBuffer* first = mesh_->vertexBuffer;
  mesh_->setText("ABCDEFG");
  // Seven characters and the terminator fill the 8 places exactly, so the buffer stays. An eighth
  // character needs 9 and gives 18.
  EXPECT_EQ(mesh_->vertexBuffer, first);
  mesh_->setText("ABCDEFGH");
  EXPECT_EQ(mesh_->capacity, 18u);
  mesh_->reserve(20);
  EXPECT_EQ(mesh_->capacity, 40u);
  EXPECT_EQ(std::u16string(mesh_->text), u"ABCDEFGH");
  // reserve can also shrink: twice 2 leaves 4 places, so the text is cut to three characters and
  // its terminator, and the character count follows.
  mesh_->reserve(2);
  EXPECT_EQ(std::u16string(mesh_->text), u"ABC");
  EXPECT_EQ(mesh_->characterCount, 3u);
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 3u);

  // A null text counts as an empty one, and the layout clears the old glyphs and bounds.
  mesh_->setText(nullptr);
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 0u);
  EXPECT_EQ(mesh_->bounds, kEmptyRectangle);
  mesh_->setTextFromString(String("\xC3\xA9t\xC3\xA9"));  // three characters, five bytes
  EXPECT_EQ(mesh_->characterCount, 3u);
  EXPECT_EQ(mesh_->text[0], u'\u00E9');
}

// Adds a running driver that logs its calls as text, so the tests can check what the renderer asks
// of it.
class Render2DTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startDriverWith(new test::RecordingDriver(), Settings()));
    setScreenSize(640, 480);
    renderer_ = new Render2DFFP();
    renderer_->setViewSize(640, 480);
    font_.reset(makeFont());
  }
  void TearDown() override {
    renderer_->release();
    // Freed here by hand because members are destroyed only after TearDown, which would be after
    // shutdown.
    font_.reset();
    shutdown();
  }
  // Returns the draw calls logged since the last take and empties the log, so a call whose result
  // is ignored discards earlier entries. The "draw" prefix matches both drawPrimitives and
  // drawUserPrimitives.
  std::vector<std::string> draws() {
    std::vector<std::string> out;
    for (const std::string& line : static_cast<test::RecordingDriver*>(getDriver())->take()) {
      if (line.compare(0, 4, "draw") == 0) out.push_back(line);
    }
    return out;
  }

  Render2DFFP* renderer_ = nullptr;
  std::unique_ptr<BitmapFont> font_;
};

TEST_F(Render2DTextTest, FractionDrawsTheFirstGlyphsBlanksIncluded) {
  TextMesh mesh(font_.get());
  mesh.setText("ABCD EFGH");  // nine glyphs
  mesh.layout();
  ASSERT_EQ(mesh.glyphCount, 9u);
  draws();
  // Half of nine glyphs is 4.5, rounded down to 4, and two triangles each make the 8 in the log;
  // the full text gives 18.
  renderer_->drawText(mesh, 0.5f);
  renderer_->drawText(mesh, 1.0f);
  // With an alpha of zero nothing is drawn, which is why three calls leave only two entries.
  mesh.setColor(0x00FFFFFF);
  mesh.layout();
  renderer_->drawText(mesh, 1.0f);
  EXPECT_EQ(draws(), (std::vector<std::string>{"drawPrimitives 3 0 8", "drawPrimitives 3 0 18"}));
}

// Without a font, or with an empty string, not even the box is drawn. Otherwise the box comes
// first in the log, so the text lies on top, with two triangles for each of its two glyphs.
TEST_F(Render2DTextTest, DrawStringPutsTheTextOverAHalfBlackBox) {
  renderer_->drawString("AB");
  EXPECT_TRUE(draws().empty());
  renderer_->setFont(font_.get());
  renderer_->drawString("");
  EXPECT_TRUE(draws().empty());
  renderer_->drawString(String("AB"));
  EXPECT_EQ(draws(),
            (std::vector<std::string>{"drawUserPrimitives 5 4 2 16", "drawPrimitives 3 0 4"}));
  renderer_->setFont(nullptr);
  renderer_->drawString("AB");
  EXPECT_TRUE(draws().empty());
}

// A font page taken off the device (the texture trim after a screen change) is put
// back by the next draw of its text, as sprites put back their atlases: the draw
// asks the driver for the page and registers it when the driver lacks it.
TEST_F(Render2DTextTest, ADrawPutsBackAFontPageTheDriverLacks) {
  TextMesh mesh(font_.get());
  mesh.setText("AB");
  mesh.layout();
  auto* driver = static_cast<test::RecordingDriver*>(getDriver());
  // Drops what was logged during set-up, so that an addTexture found below can only come from the
  // draw.
  driver->take();
  renderer_->drawText(mesh, 1.0f);
  std::vector<std::string> added;
  for (const std::string& line : driver->take()) {
    if (line.compare(0, 10, "addTexture") == 0) added.push_back(line);
  }
  // Both glyphs lie on the same page, so it is registered once, not once per glyph.
  EXPECT_EQ(added.size(), 1u);
}

}  // namespace
}  // namespace kavrion::video
