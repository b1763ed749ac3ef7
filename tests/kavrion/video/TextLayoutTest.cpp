// Text layout over a small hand-built font: line breaking and widths, the glyph
// quads with their cuts at the box, alignment, the "^" mark-up (also in lines
// outside the box), line pitch, the driver registrations of a block and the
// fraction of glyphs the renderer draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kavrion/core/Limits.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/Render2DFFP.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/RecordingDriver.h"
#include "support/Render2DTestAtlas.h"
#include "support/StandardVertex.h"

namespace kavrion::video {
namespace {

struct GlyphSample {
  char16_t code;
  int width;  // image width = logical width
  float advance;
  float xOffset;
};

// Images side by side from x = 0 in a 256 x 32 texture. The mean image width is
// 12, so the fallback advance is 9 and the blank (which has no image) advances 9.
const GlyphSample kGlyphs[] = {
    {'A', 10, 10, 0}, {'B', 12, 12, 0}, {'W', 40, 40, 0}, {'^', 8, 8, 0},
    {'C', 10, 10, 0}, {'I', 4, 4, 0},   {'9', 10, 10, 0}, {'x', 10, 10, 0},
    {'0', 10, 10, 0}, {'1', 10, 10, 0}, {'5', 10, 10, 0}, {'g', 10, 8, 1},
};

// Where glyph code's image starts in the texture, in texels.
int imageX(char16_t code) {
  int x = 0;
  for (const GlyphSample& g : kGlyphs) {
    if (g.code == code) return x;
    x += g.width;
  }
  return -1;
}

float u(float texels) { return texels / 256.0f; }

BitmapFont* makeFont(int glyphHeight, const FontHeaderMetrics* header = nullptr) {
  std::string xml = "<texture_atlas version='1' width='256' height='32'>";
  std::vector<GlyphRecord> records;
  int x = 0;
  for (const GlyphSample& g : kGlyphs) {
    auto image = static_cast<uint16_t>(records.size());
    xml += "<image name='" + std::to_string(image) + "' x='" + std::to_string(x) +
           "' y='0' width='" + std::to_string(g.width) + "' height='" +
           std::to_string(glyphHeight) + "'/>";
    records.push_back({static_cast<uint16_t>(g.code), image, g.xOffset, g.advance});
    x += g.width;
  }
  xml += "</texture_atlas>";
  TextureAtlas* atlas = test::makeAtlas(test::solidTexture(256, 32, 0xFFFFFFFF, "glyphs"), xml);
  return new BitmapFont(atlas, records.data(), static_cast<uint32_t>(records.size()), header);
}

using GlyphVertex = test::StandardVertex;

// One glyph's quad as read back from the six vertices.
struct GlyphQuad {
  float topLeft, topRight, bottomLeft, bottomRight, top, bottom;
  uint32_t colour;
  float uLeft, uRight, vTop, vBottom;
};

// A driver that holds what is added, so that registrations can be checked.
class HoldingDriver : public test::RecordingDriver {
 public:
  bool addTexture(Texture* t) override { return ++textureAdds, textures.insert(t).second; }
  void removeTexture(Texture* t) override { textures.erase(t); }
  bool hasTexture(Texture* t) override { return textures.count(t) != 0; }
  bool addVertexBuffer(VertexBuffer* b) override { return buffers.insert(b).second; }
  void removeVertexBuffer(VertexBuffer* b) override { buffers.erase(b); }
  bool hasVertexBuffer(VertexBuffer* b) override { return buffers.count(b) != 0; }

  std::set<Texture*> textures;
  std::set<VertexBuffer*> buffers;
  int textureAdds = 0;
};

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = new HoldingDriver();
    ASSERT_TRUE(startDriverWith(driver_, Settings()));
    font_.reset(makeFont(20));
    mesh_.reset(new TextMesh(font_.get()));
  }
  void TearDown() override {
    mesh_.reset();
    font_.reset();
    shutdown();
  }

  void layOut(const char* text) {
    mesh_->setText(text);
    mesh_->layout();
  }
  std::vector<GlyphQuad> quads() const {
    std::vector<GlyphQuad> out;
    const auto* v = reinterpret_cast<const GlyphVertex*>(mesh_->vertexBuffer->data);
    for (uint32_t i = 0; i < mesh_->glyphCount; ++i, v += 6) {
      // Two triangles: top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
      EXPECT_EQ(v[3].x, v[1].x);
      EXPECT_EQ(v[3].u, v[1].u);
      EXPECT_EQ(v[5].x, v[2].x);
      EXPECT_EQ(v[5].v, v[2].v);
      EXPECT_EQ(v[0].y, v[1].y);
      EXPECT_EQ(v[2].y, v[4].y);
      for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k].z, 0.0f);
      out.push_back({v[0].x, v[1].x, v[2].x, v[4].x, v[0].y, v[2].y, v[0].colour, v[0].u, v[1].u,
                     v[0].v, v[2].v});
    }
    return out;
  }
  // The lines nextLine finds, as "text|width" (a newline shows as '/', other
  // units outside ASCII as '?').
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (uint32_t p = 0; mesh_->text[p] != 0;) {
      float width = -1.0f;
      uint32_t end = mesh_->nextLine(p, width);
      std::string line;
      for (uint32_t q = p; q < end; ++q) {
        char16_t c = mesh_->text[q];
        line += c == '\n' ? '/' : c < 128 ? static_cast<char>(c) : '?';
      }
      char tail[32];
      std::snprintf(tail, sizeof tail, "|%g", width);
      out.push_back(line + tail);
      p = end;
    }
    return out;
  }

  HoldingDriver* driver_ = nullptr;
  std::unique_ptr<BitmapFont> font_;
  std::unique_ptr<TextMesh> mesh_;
};

TEST_F(TextLayoutTest, LinesBreakAtNewlinesSpacesAndOverLongWords) {
  struct Case {
    const char* text;
    bool wrap;
    int32_t box, spacing;
    float scale;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB", false, 32767, 2, 1, {"AB|24"}},
      {"AB\n", false, 32767, 2, 1, {"AB/|24"}},
      {"AB ", false, 32767, 0, 1, {"AB |22"}},
      {"AB\xC2\xA0", false, 32767, 0, 1, {"AB?|22"}},  // a trailing no-break space
      {"A\tB", false, 32767, 0, 1, {"A\tB|22"}},
      {"^900AB^C", false, 32767, 0, 1, {"^900AB^C|22"}},
      {"^9x0", false, 32767, 0, 1, {"^9x0|38"}},
      {"A^", false, 32767, 0, 1, {"A^|18"}},
      {"\n\nA", false, 32767, 0, 1, {"/|0", "/|0", "A|10"}},
      {"AB", false, 32767, 0, 2, {"AB|44"}},
      {"AAAAAA AAAAA", true, 100, 0, 1, {"AAAAAA |60", "AAAAA|50"}},
      // The blank that reaches the edge stays on the line and out of its width.
      {"AAAA AAAA", true, 49, 0, 1, {"AAAA |40", "AAAA|40"}},
      // A word wider than the box fills lines glyph by glyph; a glyph that
      // reaches the edge starts the next line.
      {"AAAAAAAAAAAA", true, 50, 0, 1, {"AAAA|40", "AAAA|40", "AAAA|40"}},
      {"WA", true, 30, 0, 1, {"W|40", "A|10"}},
      // Lines ended at the edge lose only the spacing after their last glyph.
      {"WA", true, 30, 2, 1, {"W|40", "A|10"}},
      {"AA AA", true, 30, 2, 1, {"AA |22", "AA|22"}},
      {"AAAAAAAAAAAA", true, 50, 2, 1, {"AAAA|46", "AAAA|46", "AAAA|46"}},
      {"AA AA", true, 100, 2, 1, {"AA AA|57"}},
      {"^900AA AA", true, 30, 0, 1, {"^900AA |20", "AA|20"}},
      {"AB\nAB AB", true, 40, 0, 1, {"AB/|22", "AB |22", "AB|22"}},
  };
  for (const Case& c : cases) {
    mesh_->setWordWrap(c.wrap);
    mesh_->setBox(c.box, 1000);
    mesh_->setPitch(c.spacing, 0);
    mesh_->setScale(c.scale);
    mesh_->setText(c.text);
    EXPECT_EQ(lines(), c.lines) << c.text;
  }
}

TEST_F(TextLayoutTest, WordsSpanTheirMarkUpWithoutWidth) {
  struct Case {
    const char* text;
    uint32_t at;
    int32_t spacing;
    float width;
    uint32_t units;
  } cases[] = {
      {"AB^C CC", 0, 0, 22, 4},  {"AB^C CC", 4, 0, 0, 0},  {"^900AB", 0, 2, 24, 6},
      {"A^9x", 0, 0, 38, 4},     {"^C", 0, 2, 0, 2},       {"A\nB", 0, 0, 10, 1},
  };
  for (const Case& c : cases) {
    mesh_->setPitch(c.spacing, 0);
    mesh_->setText(c.text);
    uint32_t units = 99;
    EXPECT_EQ(mesh_->measureWord(c.at, units), c.width) << c.text << " at " << c.at;
    EXPECT_EQ(units, c.units) << c.text << " at " << c.at;
  }
}

TEST_F(TextLayoutTest, GlyphQuadsTakeOffsetsWidthsAndTextureRectangles) {
  layOut("Ag A");
  std::vector<GlyphQuad> q = quads();
  ASSERT_EQ(q.size(), 4u);
  struct Expected {
    float left, right, uLeft, uRight, vBottom;
  } expected[] = {
      {0, 10, 0, u(10), 0.625f},
      {11, 21, u(imageX('g')), u(imageX('g') + 10), 0.625f},  // x offset 1, advance 8
      {18, 27, 0, 0, 0},  // the blank: the fallback width, no texture
      {27, 37, 0, u(10), 0.625f},
  };
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].topLeft, expected[i].left) << i;
    EXPECT_EQ(q[i].bottomLeft, expected[i].left) << i;
    EXPECT_EQ(q[i].topRight, expected[i].right) << i;
    EXPECT_EQ(q[i].bottomRight, expected[i].right) << i;
    EXPECT_EQ(q[i].top, 0.0f) << i;
    EXPECT_EQ(q[i].bottom, 20.0f) << i;
    EXPECT_FLOAT_EQ(q[i].uLeft, expected[i].uLeft) << i;
    EXPECT_FLOAT_EQ(q[i].uRight, expected[i].uRight) << i;
    EXPECT_EQ(q[i].vTop, 0.0f) << i;
    EXPECT_FLOAT_EQ(q[i].vBottom, expected[i].vBottom) << i;
    EXPECT_EQ(q[i].colour, 0xFFFFFFFFu) << i;
  }
  EXPECT_EQ(mesh_->bounds, (Rectangle{0, 0, 37, 20}));
}

TEST_F(TextLayoutTest, LinesAlignInTheBox) {
  struct Case {
    int32_t flags, width, height;
    const char* text;
    std::vector<float> lefts, tops;  // per glyph
  } cases[] = {
      {kAlignLeft, 100, 50, "AB", {0, 10}, {0, 0}},
      {kAlignRight, 100, 50, "AB", {78, 88}, {0, 0}},
      {kAlignCentre, 100, 50, "AB", {39, 49}, {0, 0}},
      {0, 100, 50, "AB", {0, 10}, {0, 0}},
      {kAlignLeft | kAlignRight, 100, 50, "AB", {0, 10}, {0, 0}},
      {kAlignRight | kAlignCentre, 100, 50, "AB", {78, 88}, {0, 0}},
      {kAlignBottom, 100, 50, "AB", {0, 10}, {30, 30}},
      {kAlignMiddle, 100, 50, "AB", {0, 10}, {15, 15}},
      {kAlignBottom | kAlignMiddle, 100, 50, "AB", {0, 10}, {30, 30}},
      {kAlignCentre | kAlignMiddle, 25, 25, "A", {7}, {2}},  // 7.5 and 2.5, floored
      {kAlignRight | kAlignBottom, 100, 100, "A\nAB", {90, 78, 88}, {60, 80, 80}},
      {kAlignCentre, 100, 50, "A \nB", {45, 44}, {0, 20}},  // the trailing blank is not centred
  };
  for (const Case& c : cases) {
    mesh_->setAlignment(c.flags);
    mesh_->setBox(c.width, c.height);
    layOut(c.text);
    std::vector<GlyphQuad> q = quads();
    std::vector<float> lefts, tops;
    for (const GlyphQuad& g : q) {
      if (g.uRight == 0.0f) continue;  // blanks
      lefts.push_back(g.bottomLeft);
      tops.push_back(g.top);
    }
    EXPECT_EQ(lefts, c.lefts) << c.flags << " " << c.text;
    EXPECT_EQ(tops, c.tops) << c.flags << " " << c.text;
  }
}

// The glyph quads cut at the box's left and right edges keep the texture
// matching what stays visible; a glyph cut on both sides, or pushed over the
// edge only by its slant, is not stretched.
TEST_F(TextLayoutTest, GlyphsAreCutAtTheBoxSides) {
  struct Case {
    int32_t flags, width;
    const char* text;
    uint32_t glyphs, index;
    float bottomLeft, bottomRight, topRight, uLeft, uRight;
  } cases[] = {
      {kAlignLeft, 25, "AAA", 3, 2, 20, 25, 25, 0, u(5)},
      {kAlignLeft, 25, "AAAA", 3, 2, 20, 25, 25, 0, u(5)},  // the fourth starts past the edge
      {kAlignCentre, 25, "AAAA", 4, 0, 0, 2, 2, u(7.5f), u(10)},
      {kAlignCentre, 25, "AAAA", 4, 3, 22, 25, 25, 0, u(2.5f)},
      {kAlignCentre, 20, "W", 1, 0, 0, 20, 20, u(imageX('W') + 10), u(imageX('W') + 30)},
      {kAlignRight, 35, "AW", 1, 0, 0, 35, 35, u(imageX('W') + 5), u(imageX('W') + 40)},
      {kAlignLeft, 12, "^IA", 1, 0, 0, 10, 14, 0, u(10)},
      {kAlignLeft, 15, "^IAA", 2, 1, 10, 15, 19, 0, u(5)},
  };
  for (const Case& c : cases) {
    mesh_->setAlignment(c.flags);
    mesh_->setBox(c.width, 100);
    layOut(c.text);
    std::vector<GlyphQuad> q = quads();
    ASSERT_EQ(q.size(), c.glyphs) << c.text << " in " << c.width;
    const GlyphQuad& g = q[c.index];
    EXPECT_EQ(g.bottomLeft, c.bottomLeft) << c.text << " in " << c.width;
    EXPECT_EQ(g.bottomRight, c.bottomRight) << c.text << " in " << c.width;
    EXPECT_EQ(g.topRight, c.topRight) << c.text << " in " << c.width;
    EXPECT_FLOAT_EQ(g.uLeft, c.uLeft) << c.text << " in " << c.width;
    EXPECT_FLOAT_EQ(g.uRight, c.uRight) << c.text << " in " << c.width;
    EXPECT_GE(mesh_->bounds.left, 0);
  }
}

TEST_F(TextLayoutTest, CaretMarkUpSetsColourAndSlant) {
  struct Case {
    const char* text;
    std::vector<uint32_t> colours;  // per glyph
  } cases[] = {
      {"^900A^CA", {0xFFFF0303, 0xFF000000}},
      {"^960A^151A^910A^999A", {0xFFFFAB03, 0xFF1F8F1F, 0xFFFF1F03, 0xFFFFFFFF}},
      {"^9x0A", {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
      {"A^", {0xFF000000, 0xFF000000}},
      {"^15", {0xFF000000, 0xFF000000, 0xFF000000}},
      {"^^151A", {0xFF000000, 0xFF1F8F1F}},
      {"^900A\nA", {0xFFFF0303, 0xFFFF0303}},  // the colour carries to the next line
      {"^I^900A^CA", {0xFFFF0303, 0xFF000000}},
  };
  mesh_->setColor(0xFF000000);
  for (const Case& c : cases) {
    layOut(c.text);
    std::vector<uint32_t> colours;
    const auto* v = reinterpret_cast<const GlyphVertex*>(mesh_->vertexBuffer->data);
    for (uint32_t i = 0; i < 6 * mesh_->glyphCount; i += 6) {
      for (int k = 1; k < 6; ++k) EXPECT_EQ(v[i + k].colour, v[i].colour) << c.text;
      colours.push_back(v[i].colour);
    }
    EXPECT_EQ(colours, c.colours) << c.text;
  }
  mesh_->setColor(0x80102030);
  layOut("^151A");
  EXPECT_EQ(quads()[0].colour, 0x801F8F1Fu);  // alpha kept

  // The slant is half the blank's advance (9) on the top corners only, until "^C".
  mesh_->setColor(kWhite);
  layOut("A^IA^CA");
  std::vector<GlyphQuad> q = quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].topLeft, 0.0f);
  EXPECT_EQ(q[1].topLeft, 14.0f);
  EXPECT_EQ(q[1].topRight, 24.0f);
  EXPECT_EQ(q[1].bottomLeft, 10.0f);
  EXPECT_EQ(q[2].topLeft, 20.0f);
  EXPECT_EQ(mesh_->bounds.right, 30);
}

// Three lines of pitch 40 and cell 20 at the bottom of a box 20 high: the first
// two lie above it and are skipped, yet their mark-up reaches the third.
TEST_F(TextLayoutTest, SkippedLinesReadMarkUpAsDrawnLinesDo) {
  struct Case {
    const char* text;
    uint32_t colour;
    float slant;
  } cases[] = {
      {"^900A\nA\nA", 0xFFFF0303, 0},
      {"^900A\n^CAA\nA", 0xFFFFFFFF, 0},  // "^C" before two more characters
      {"^9x0\nA\nA", 0xFFFFFFFF, 0},      // no code: the caret is a glyph
      {"^IA\nA\nA", 0xFFFFFFFF, 4},
      {"^I^151\n^C\nA", 0xFFFFFFFF, 0},
      {"^I^151\nBB\nA", 0xFF1F8F1F, 4},
  };
  mesh_->setBox(100, 20);
  mesh_->setAlignment(kAlignBottom);
  mesh_->setPitch(0, 20);
  for (const Case& c : cases) {
    layOut(c.text);
    std::vector<GlyphQuad> q = quads();
    ASSERT_EQ(q.size(), 1u) << c.text;
    EXPECT_EQ(q[0].top, 0.0f) << c.text;
    EXPECT_EQ(q[0].bottom, 20.0f) << c.text;
    EXPECT_EQ(q[0].colour, c.colour) << c.text;
    EXPECT_EQ(q[0].topLeft - q[0].bottomLeft, c.slant) << c.text;
  }
}

TEST_F(TextLayoutTest, LinePitchComesFromTheFontAndSetPitch) {
  FontHeaderMetrics header = {20.0f, 25.9f};
  std::unique_ptr<BitmapFont> font(makeFont(20, &header));
  mesh_->setFont(font.get());
  EXPECT_EQ(mesh_->linePitch, 20);  // a new font keeps the pitch
  mesh_.reset(new TextMesh(font.get()));
  EXPECT_EQ(mesh_->linePitch, 25);  // the line height, truncated
  layOut("A\nA");
  EXPECT_EQ(quads()[1].top, 25.0f);

  mesh_->setPitch(3, 5);
  EXPECT_EQ(mesh_->letterSpacing, 3);
  EXPECT_EQ(mesh_->linePitch, 30);
  layOut("AB\nA");
  std::vector<GlyphQuad> q = quads();
  EXPECT_EQ(q[1].bottomLeft, 13.0f);
  EXPECT_EQ(q[2].top, 30.0f);

  // The pitch is not scaled where lines are placed, but is in the vertical
  // alignment: total = trunc(1 x 30 x 2 + 40) = 100 in a box 120 high.
  mesh_->setScale(2.0f);
  mesh_->setAlignment(kAlignBottom);
  mesh_->setBox(200, 120);
  layOut("A\nA");
  q = quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].top, 20.0f);
  EXPECT_EQ(q[0].bottom, 60.0f);
  EXPECT_EQ(q[0].bottomRight, 20.0f);
  EXPECT_EQ(q[1].top, 50.0f);
  mesh_.reset();
}

// Vertical centre of five lines (pitch 40, cell 30) in a box 100 high: y starts
// at -45; lines 2 and 4 are cut at the box's top and bottom with their texture.
TEST_F(TextLayoutTest, LinesAreCutAtTheBoxTopAndBottom) {
  std::unique_ptr<BitmapFont> font(makeFont(30));
  mesh_.reset(new TextMesh(font.get()));
  mesh_->setPitch(0, 10);
  mesh_->setBox(100, 100);
  mesh_->setAlignment(kAlignMiddle);
  layOut("A\nB\nA\nB\nA");
  std::vector<GlyphQuad> q = quads();
  ASSERT_EQ(q.size(), 3u);
  const float v = 30.0f / 32.0f;
  EXPECT_EQ(q[0].top, 0.0f);
  EXPECT_EQ(q[0].bottom, 25.0f);
  EXPECT_FLOAT_EQ(q[0].vTop, v * 5 / 30);
  EXPECT_FLOAT_EQ(q[0].vBottom, v);
  EXPECT_EQ(q[0].bottomRight, 12.0f);  // 'B'
  EXPECT_EQ(q[1].top, 35.0f);
  EXPECT_EQ(q[1].bottom, 65.0f);
  EXPECT_EQ(q[2].top, 75.0f);
  EXPECT_EQ(q[2].bottom, 100.0f);
  EXPECT_FLOAT_EQ(q[2].vBottom, v - v * 5 / 30);
  EXPECT_EQ(mesh_->bounds, (Rectangle{0, 0, 12, 100}));
  mesh_.reset();
}

TEST_F(TextLayoutTest, BlocksRegisterTheirTextureAndBuffers) {
  Texture* texture = font_->atlas->texture;
  EXPECT_EQ(driver_->textures.count(texture), 1u);
  EXPECT_EQ(driver_->textureAdds, 1);
  TextMesh second(font_.get());  // the driver already holds the texture
  EXPECT_EQ(driver_->textureAdds, 1);

  mesh_->setText("AB");
  VertexBuffer* first = mesh_->vertexBuffer;
  EXPECT_EQ(mesh_->capacity, 6u);
  EXPECT_EQ(first->format.vertexCount, 36u);
  EXPECT_TRUE(first->format.dynamic);
  EXPECT_EQ(driver_->buffers, (std::set<VertexBuffer*>{first}));
  mesh_->setText("ABCDE");
  EXPECT_EQ(mesh_->vertexBuffer, first);
  mesh_->setText("ABCDEF");  // no room for the terminator: twice the need
  EXPECT_EQ(mesh_->capacity, 14u);
  EXPECT_EQ(driver_->buffers, (std::set<VertexBuffer*>{mesh_->vertexBuffer}));

  // Growing keeps the text, so a block laid out after reserve still shows it.
  mesh_->reserve(20);
  EXPECT_EQ(std::u16string(mesh_->text), u"ABCDEF");
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 6u);

  std::unique_ptr<BitmapFont> other(makeFont(20));
  mesh_->setFont(other.get());
  EXPECT_EQ(driver_->textures.count(other->atlas->texture), 1u);
  mesh_.reset();
  EXPECT_TRUE(driver_->buffers.empty());
}

TEST_F(TextLayoutTest, LayoutWritesOnlyAfterAChange) {
  layOut("AB C");
  VertexBuffer* buffer = mesh_->vertexBuffer;
  buffer->markClean();
  mesh_->layout();
  EXPECT_FALSE(buffer->isDirty());
  mesh_->setPosition(10, 10);
  mesh_->layout();
  EXPECT_FALSE(buffer->isDirty());
  mesh_->setColor(0xFF00FF00);
  mesh_->layout();
  EXPECT_EQ(buffer->dirtyFirst, 0u);
  EXPECT_EQ(buffer->dirtyEnd, 24u);  // six vertices for each of the four characters
  EXPECT_EQ(quads()[0].colour, 0xFF00FF00u);

  mesh_->setText("");
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 0u);
  EXPECT_EQ(mesh_->bounds, kEmptyRectangle);

  // At scale 0 the glyph cell has no height to cut by: nothing is drawn.
  mesh_->setScale(0.0f);
  mesh_->setAlignment(kAlignMiddle);
  layOut("AB\nC");
  EXPECT_EQ(mesh_->glyphCount, 0u);
  EXPECT_EQ(mesh_->bounds, kEmptyRectangle);
}

TEST_F(TextLayoutTest, LongTextsAreCutToTheBlockLimit) {
  std::string text(limits::kMaxTextUnits + 10, 'A');
  mesh_->setText(text.c_str());
  EXPECT_EQ(mesh_->characterCount, limits::kMaxTextUnits);
  EXPECT_EQ(mesh_->text[limits::kMaxTextUnits], 0);
  mesh_->setBox(100, 100);
  mesh_->layout();
  EXPECT_EQ(mesh_->glyphCount, 10u);
}

class TextDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = new test::RecordingDriver();
    ASSERT_TRUE(startDriverWith(driver_, Settings()));
    setScreenSize(640, 480);
    renderer_ = new Render2DFFP();
    renderer_->setViewSize(640, 480);
    font_.reset(makeFont(20));
  }
  void TearDown() override {
    renderer_->release();
    font_.reset();
    shutdown();
  }

  test::RecordingDriver* driver_ = nullptr;
  Render2DFFP* renderer_ = nullptr;
  std::unique_ptr<BitmapFont> font_;
};

TEST_F(TextDrawTest, AFractionDrawsTheFirstGlyphsBlanksIncluded) {
  TextMesh mesh(font_.get());
  mesh.setText("A B\nA");  // four glyphs: the blank is one, the newline none
  mesh.layout();
  ASSERT_EQ(mesh.glyphCount, 4u);
  struct Case {
    float fraction;
    const char* draw;  // null: nothing drawn
  } cases[] = {
      {1.0f, "drawPrimitives 3 0 8"}, {2.0f, "drawPrimitives 3 0 8"},
      {0.5f, "drawPrimitives 3 0 4"}, {0.75f, "drawPrimitives 3 0 6"},
      {0.2f, nullptr},                {0.0f, nullptr},
      {-1.0f, nullptr},
  };
  for (const Case& c : cases) {
    driver_->take();
    renderer_->drawText(mesh, c.fraction);
    std::vector<std::string> draws = driver_->matching("draw");
    EXPECT_EQ(draws, c.draw ? std::vector<std::string>{c.draw} : std::vector<std::string>{})
        << c.fraction;
  }
}

}  // namespace
}  // namespace kavrion::video
