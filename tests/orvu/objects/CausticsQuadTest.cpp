// The caustics quad over the recording renderer: its tiles over a rectangle for a
// scale, the frame by time, the alpha, and nothing drawn without frames or with a
// tile below one pixel.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/objects/CausticsQuad.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::video::kCornerBottomRight;
using kavrion::video::kCornerTopLeft;
using kavrion::video::QuadVertex;

// Every test here sets up a CausticsQuad, draws it and checks the quads the recording renderer
// received. The atlas has to be in place before a CausticsQuad is built, because the constructor
// is what loads it; the last test in the file uses the bare UiFixture to show the quad without
// one.
class CausticsQuadTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putStripAtlas("levels/caustics", 16, 8);
  }
  // Copies the recorded quads and empties the recorder, so each case counts only what it drew
  // itself.
  static std::vector<kavrion::video::test::QuadRecord> takeQuads() {
    std::vector<kavrion::video::test::QuadRecord> out = renderer().quads;
    renderer().quads.clear();
    return out;
  }
};

TEST_F(CausticsQuadTest, TilesCoverTheRectangleCutAtItsRightAndBottomEdges) {
  struct Case {
    float scale;
    std::vector<int32_t> columns;
    std::vector<int32_t> rows;
  };
  // At scale 1 a tile is 448 x 336, so 1000 is 448 + 448 + 104 and 500 is 336 + 164. At 0.5 it is
  // 224 x 168, giving four full columns and the same rest of 104. At 2.5 it is 1120 x 840, and one
  // tile cut to the rectangle is enough.
  const Case cases[] = {
      {1.0f, {448, 448, 104}, {336, 164}},
      {0.5f, {224, 224, 224, 224, 104}, {168, 168, 164}},
      {2.5f, {1000}, {500}},
  };
  for (const Case& c : cases) {
    CausticsQuad caustics;
    caustics.x = 100, caustics.y = 50, caustics.width = 1000, caustics.height = 500;
    caustics.scale = c.scale;
    caustics.draw();
    const auto quads = takeQuads();
    ASSERT_EQ(quads.size(), c.columns.size() * c.rows.size()) << "scale " << c.scale;
    const kavrion::video::TextureAtlasImage& image = caustics.getQuad()->atlas->images[0];
    // The width is cut to whole pixels first and the height is taken from that as three quarters,
    // so the two stay in step.
    const int32_t tile = static_cast<int32_t>(448 * c.scale), tileHeight = tile * 3 / 4;
    size_t n = 0;
    int32_t top = 0;
    for (int32_t rowHeight : c.rows) {
      int32_t left = 0;
      for (int32_t columnWidth : c.columns) {
        // The walk relies on the drawing order: row by row from the top, each row from left to
        // right.
        const QuadVertex& a = quads[n].corners[kCornerTopLeft];
        const QuadVertex& d = quads[n].corners[kCornerBottomRight];
        EXPECT_EQ(a.x, 100 + left) << "scale " << c.scale << " tile " << n;
        EXPECT_EQ(a.y, 50 + top) << "scale " << c.scale << " tile " << n;
        EXPECT_EQ(d.x - a.x, columnWidth) << "scale " << c.scale << " tile " << n;
        EXPECT_EQ(d.y - a.y, rowHeight) << "scale " << c.scale << " tile " << n;
        // A cut tile shows a cut of the pattern, not a squeezed one.
        EXPECT_FLOAT_EQ(a.u, image.uLeft);
        // The last column at scale 1 shows 104 / 448 of the picture's width.
        EXPECT_FLOAT_EQ(d.u - a.u, (image.uRight - image.uLeft) * columnWidth / tile);
        EXPECT_FLOAT_EQ(d.v - a.v, (image.vBottom - image.vTop) * rowHeight / tileHeight);
        // The mask spans the whole rectangle.
        EXPECT_FLOAT_EQ(a.maskU, left / 1000.0f);
        // No mask is set in this test, so its coordinates run from 0 to 1 over the whole
        // rectangle, whatever the tile size.
        EXPECT_FLOAT_EQ(d.maskV, (top + rowHeight) / 500.0f);
        EXPECT_EQ(quads[n].blend, kavrion::video::kBlendModeAdditive);
        left += columnWidth;
        ++n;
      }
      top += rowHeight;
    }
  }
}

TEST_F(CausticsQuadTest, FifteenFramesASecondRoundTheAtlas) {
  struct Case {
    float time;
    uint32_t frame;
  };
  // The frame is time times 15, cut to a whole number, modulo the 16 frames: 0.07 s gives 1.05 and
  // so 1, 2 s gives 30 and so 14. Minus one second gives -15, which wraps to 1 instead of leaving
  // the range.
  const Case cases[] = {{0.0f, 0}, {0.07f, 1}, {1.0f, 15}, {2.0f, 14}, {-1.0f, 1}};
  for (const Case& c : cases) {
    CausticsQuad caustics;
    // Smaller than one tile, so exactly one quad is drawn and its picture tells the frame.
    caustics.width = 100, caustics.height = 100;
    caustics.update(c.time);
    caustics.draw();
    const auto quads = takeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].corners[kCornerTopLeft].u,
                    caustics.getQuad()->atlas->images[c.frame].uLeft)
        << c.time << " s";
  }
}

TEST_F(CausticsQuadTest, AlphaWhiteCornersAndTheMaskTheQuadOwns) {
  struct Case {
    float alpha;
    uint32_t colour;
  };
  // Alpha is limited to 0..1 and cut to a byte: 0.5 gives 127.5 and so 0x7F, 3 counts as 1, and -1
  // and NaN count as 0. The colour stays white throughout.
  const Case cases[] = {
      {1.0f, 0xFFFFFFFFu},  {0.5f, 0x7FFFFFFFu},
      {0.0f, 0x00FFFFFFu},  {3.0f, 0xFFFFFFFFu},
      {-1.0f, 0x00FFFFFFu}, {std::numeric_limits<float>::quiet_NaN(), 0x00FFFFFFu}};
  // One quad serves all cases, so full alpha after 0 shows that setAlpha replaces the old value
  // and does not multiply into it.
  CausticsQuad caustics;
  for (const Case& c : cases) {
    caustics.setAlpha(c.alpha);
    for (const QuadVertex& corner : caustics.getQuad()->corners) {
      EXPECT_EQ(corner.colour.value, c.colour) << c.alpha;
    }
  }
  // The mask packed at (4, 2) 8 x 8 in a 16 x 16 page: that picture spans the water.
  putAtlas("levels/mask", 16, 16,
           "<texture_atlas version='1' width='16' height='16'>"
           "<image name='mask' x='4' y='2' width='8' height='8'/></texture_atlas>");
  // The quad takes over the atlas it is given, so the test deletes neither of the two.
  caustics.setMask(kavrion::video::TextureAtlas::load("levels/mask.tai"));
  caustics.setMask(kavrion::video::TextureAtlas::load("levels/mask.tai"));  // the first deleted
  caustics.width = 1000, caustics.height = 500;
  caustics.draw();
  const auto quads = takeQuads();
  // Three columns by two rows at the default scale.
  ASSERT_EQ(quads.size(), 6u);
  const kavrion::video::TextureAtlasImage& cut = caustics.getQuad()->maskAtlas->images[0];
  EXPECT_EQ(quads[0].mask, caustics.getQuad()->maskAtlas);
  EXPECT_NE(quads[0].mask, nullptr);
  // The mask's coordinates are those of the packed picture, not of the whole page, so its empty
  // surroundings never reach the water.
  EXPECT_FLOAT_EQ(quads[0].corners[kCornerTopLeft].maskU, cut.uLeft);
  EXPECT_FLOAT_EQ(quads[0].corners[kCornerTopLeft].maskV, cut.vTop);
  // Quad 5 is the last drawn and thus the bottom right tile, where the mask must end.
  EXPECT_FLOAT_EQ(quads[5].corners[kCornerBottomRight].maskU, cut.uRight);
  EXPECT_FLOAT_EQ(quads[5].corners[kCornerBottomRight].maskV, cut.vBottom);
  // The second tile starts 448 of 1000 pixels across, so it begins at that share of the mask
  // picture's width.
  EXPECT_FLOAT_EQ(quads[1].corners[kCornerTopLeft].maskU,
                  cut.uLeft + (cut.uRight - cut.uLeft) * 448.0f / 1000.0f);
}

TEST_F(CausticsQuadTest, NothingIsDrawnForATileBelowAPixelOrWithoutFrames) {
  // A scale of 0.002 makes a tile of 0.896 pixels, which is cut to 0. Stepping over the rectangle
  // by 0 would never reach its end, and NaN or infinity gives no usable size at all.
  const float scales[] = {0.0f, -1.0f, 0.002f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float scale : scales) {
    CausticsQuad caustics;
    caustics.width = 1000, caustics.height = 500;
    caustics.scale = scale;
    // Drops the lines logged so far, so only those from the two draws are counted.
    takeLines();
    caustics.draw();
    caustics.draw();
    EXPECT_TRUE(takeQuads().empty()) << "scale " << scale;
    EXPECT_EQ(takeLines().size(), 1u) << "scale " << scale << ": said once";
    // The refusal is not remembered: a usable scale brings all six tiles back.
    caustics.scale = 1.0f;
    caustics.draw();
    EXPECT_EQ(takeQuads().size(), 6u) << "usable again";
  }
  CausticsQuad empty;
  empty.width = 1000, empty.height = 500;
  empty.update(1.0f);
  kavrion::video::TextureAtlas& atlas = *empty.getQuad()->atlas;
  const uint32_t frames = atlas.imageCount;
  atlas.imageCount = 0;  // an atlas without frames: no frame to take modulo
  empty.draw();
  // The count is put back before the checks, so the atlas is destroyed with the number of images
  // it was loaded with.
  atlas.imageCount = frames;
  EXPECT_TRUE(takeQuads().empty()) << "an atlas without frames";
}

using CausticsWithoutAtlasTest = kavrion::ui::test::UiFixture;

TEST_F(CausticsWithoutAtlasTest, EveryOperationWorksAndNothingIsDrawn) {
  CausticsQuad missing;
  // Without an atlas the constructor leaves the quad null, so each call below has to cope with
  // that.
  EXPECT_EQ(missing.getQuad(), nullptr);
  const std::vector<std::string> said = takeLines();
  ASSERT_FALSE(said.empty());
  // rfind with position 0 tests whether the line starts with this text.
  EXPECT_EQ(said.back().rfind("orvu::CausticsQuad::CausticsQuad: ", 0), 0u) << said.back();
  missing.width = 1000, missing.height = 500;
  missing.setAlpha(1.0f);
  missing.update(1.0f);
  missing.setMask(nullptr);
  missing.draw();
  EXPECT_TRUE(renderer().quads.empty());
}

}  // namespace
}  // namespace orvu
