// The level camera's view origin against the renderer's view and the shared
// margins, and the water caustics' tiles, frames, opacity and refusals, over the
// recording renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "StrategyFixture.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::game::strategy {
namespace {

class CameraTest : public test::StrategyFixture {
 protected:
  // The margins are static and shared by all cameras, so they are put back to zero before the next
  // test.
  void TearDown() override {
    LevelCamera::setMargins(Point{}, Point{});
    StrategyFixture::TearDown();
  }
};

TEST_F(CameraTest, ViewOrigins) {
  // The expected origins follow from a view of 1366 x 768. Position 0.5 on a level 2000 wide gives
  // 1000 - 683 = 317. Clamping limits x to the range from 0 to 2000 - 1366 = 634. The near margin
  // lowers the first bound, here to -40, and the far margin raises the second, here to 654.
  const struct {
    Vector2 position;
    bool clamp;
    Point nearMargin, farMargin;
    Point origin;
  } cases[] = {
      {{0.5f, 0.5f}, true, {}, {}, {317, 116}},
      {{0.0f, 0.0f}, true, {}, {}, {0, 0}},
      {{0.0f, 0.0f}, false, {}, {}, {-683, -384}},
      {{1.0f, 1.0f}, true, {}, {}, {634, 232}},
      {{1.0f, 1.0f}, false, {}, {}, {1317, 616}},
      {{0.0f, 0.0f}, true, {40, 30}, {}, {-40, -30}},
      {{1.0f, 1.0f}, true, {}, {20, 10}, {654, 242}},
  };
  for (const auto& c : cases) {
    LevelCamera::setMargins(c.nearMargin, c.farMargin);
    LevelCamera camera;
    camera.setLevelSize(2000, 1000);
    camera.clamp = c.clamp;
    camera.setPosition(c.position.x, c.position.y);
    EXPECT_EQ(camera.getViewOrigin(), c.origin) << c.position.x << " " << c.clamp;
  }
}

// The level is 1000 x 500 under a 1366 x 768 view, so the upper bounds, -366 and -268, lie below
// the lower bound of 0. At 0.5 the origin x is 500 - 683 = -183, which is below 0 and becomes 0.
// At 1.0 it is 317, which passes the lower test and is then cut to -366. Swapping the two tests
// would change these results.
TEST_F(CameraTest, OnALevelSmallerThanTheViewTheLowerBoundIsTestedFirst) {
  LevelCamera camera;
  camera.setLevelSize(1000, 500);
  camera.setPosition(0.5f, 0.5f);
  EXPECT_EQ(camera.getViewOrigin(), (Point{0, 0}));
  camera.setPosition(1.0f, 1.0f);
  EXPECT_EQ(camera.getViewOrigin(), (Point{-366, -268}));
}

TEST_F(CameraTest, WithoutAViewSizeTheBackBufferCounts) {
  // An empty view rectangle makes the camera use the 800 x 600 back buffer: 1000 - 400 = 600 and
  // 500 - 300 = 200.
  renderer().view = video::Rectangle{0, 0, 0, 0};
  video::setScreenSize(800, 600);
  LevelCamera camera;
  camera.setLevelSize(2000, 1000);
  camera.clamp = false;
  camera.setPosition(0.5f, 0.5f);
  EXPECT_EQ(camera.getViewOrigin(), (Point{600, 200}));
}

// Positions are fractions of the level, held between 0 and 1 on each axis separately.
TEST_F(CameraTest, PositionsAreClampedToTheLevel) {
  LevelCamera camera;
  EXPECT_TRUE(camera.clamp);
  EXPECT_EQ(camera.levelWidth, 1);
  camera.setPosition(1.5f, -2.0f);
  EXPECT_EQ(camera.position.x, 1.0f);
  EXPECT_EQ(camera.position.y, 0.0f);
  // NaN fails ordinary comparisons, so a plain clamp could let it through. It has to end up as 0.
  camera.setPosition(std::numeric_limits<float>::quiet_NaN(), 0.25f);
  EXPECT_EQ(camera.position.x, 0.0f);
  // The initial position is clamped like any other and also becomes the current position and the
  // target, so the camera starts at rest.
  camera.setInitialPosition(0.3f, 7.0f);
  EXPECT_EQ(camera.initialPosition.x, 0.3f);
  EXPECT_EQ(camera.initialPosition.y, 1.0f);
  EXPECT_EQ(camera.position.y, 1.0f);
  EXPECT_EQ(camera.target.x, 0.3f);
  EXPECT_EQ(camera.target.y, 1.0f);
  LevelCamera::setMargins(Point{1, 2}, Point{3, 4});
  EXPECT_EQ(LevelCamera::getNearMargin(), (Point{1, 2}));
  EXPECT_EQ(LevelCamera::getFarMargin(), (Point{3, 4}));
}

class CausticsTest : public test::StrategyFixture {
 protected:
  // The strip has to be in place before a WaterCaustics is constructed, because the constructor is
  // what looks for the atlas.
  void SetUp() override {
    StrategyFixture::SetUp();
    putStrip("levels/caustics", 16, 64);
  }
};

// Tiles of 448 x 335 are laid from the top left corner of the water, row by row, and cut at its
// right and bottom edges. An area of 500 x 400 leaves 500 - 448 = 52 and 400 - 335 = 65 for the
// cut tiles.
TEST_F(CausticsTest, FourTilesCutToTheWater) {
  WaterCaustics water;
  ASSERT_NE(water.getQuad(), nullptr);
  EXPECT_EQ(water.getQuad()->blendMode, video::kBlendModeAdditive);
  water.position = Point{100, 50};
  water.area = Point{500, 400};
  water.maskLeft = 0.2f;
  water.maskRight = 0.6f;
  water.maskTop = 0.0f;
  water.maskBottom = 0.8f;
  water.draw();
  const auto& quads = renderer().quads;
  ASSERT_EQ(quads.size(), 4u);
  const video::TextureAtlasImage& frame = water.getQuad()->atlas->images[0];
  const struct {
    int32_t x, y, w, h;
  } tiles[] = {{0, 0, 448, 335}, {448, 0, 52, 335}, {0, 335, 448, 65}, {448, 335, 52, 65}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& t = tiles[i];
    const video::QuadVertex* c = quads[i].corners;
    EXPECT_EQ(c[video::kCornerTopLeft].x, 100 + t.x) << i;
    EXPECT_EQ(c[video::kCornerTopLeft].y, 50 + t.y) << i;
    EXPECT_EQ(c[video::kCornerBottomRight].x - c[video::kCornerTopLeft].x, t.w) << i;
    EXPECT_EQ(c[video::kCornerBottomRight].y - c[video::kCornerTopLeft].y, t.h) << i;
    EXPECT_EQ(c[video::kCornerTopRight].x, 100 + t.x + t.w) << i;
    EXPECT_EQ(c[video::kCornerBottomLeft].y, 50 + t.y + t.h) << i;
    EXPECT_FLOAT_EQ(c[video::kCornerTopLeft].u, frame.uLeft) << i;
    EXPECT_FLOAT_EQ(c[video::kCornerTopLeft].v, frame.vTop) << i;
    // A cut tile shows only part of the frame instead of squeezing all of it in: a width of 52
    // uses 52/448 of the frame's width.
    EXPECT_FLOAT_EQ(c[video::kCornerBottomRight].u,
                    frame.uLeft + (frame.uRight - frame.uLeft) * t.w / 448.0f)
        << i;
    EXPECT_FLOAT_EQ(c[video::kCornerBottomRight].v,
                    frame.vTop + (frame.vBottom - frame.vTop) * t.h / 335.0f)
        << i;
    // The mask is stretched once over the whole area and does not repeat with the tiles. At x =
    // 448 its u is 0.2 + 0.4 * 448 / 500 = 0.5584.
    EXPECT_FLOAT_EQ(c[video::kCornerTopLeft].maskU, 0.2f + 0.4f * t.x / 500.0f) << i;
    EXPECT_FLOAT_EQ(c[video::kCornerBottomRight].maskU, 0.2f + 0.4f * (t.x + t.w) / 500.0f) << i;
    EXPECT_FLOAT_EQ(c[video::kCornerTopLeft].maskV, 0.8f * t.y / 400.0f) << i;
    EXPECT_FLOAT_EQ(c[video::kCornerBottomLeft].maskV, 0.8f * (t.y + t.h) / 400.0f) << i;
  }
}

TEST_F(CausticsTest, TheFrameFollowsTimeInsideTheAtlas) {
  // The frame is speed times time, cut towards zero and wrapped over 16 frames. 15 * 2 = 30 gives
  // 14 and -15 gives 1, while -0.5 is cut to 0 and does not become 15. The last product is too
  // large for a float and falls back to frame 0.
  const struct {
    float speed, time;
    uint32_t frame;
  } cases[] = {{15.0f, 1.0f, 15}, {15.0f, 2.0f, 14}, {15.0f, 0.0f, 0},
               {-15.0f, 1.0f, 1}, {-1.0f, 0.5f, 0},  {1.0e30f, 1.0e10f, 0}};
  for (const auto& c : cases) {
    WaterCaustics water;
    // The area is smaller than one tile, so a single quad is drawn.
    water.area = Point{10, 10};
    water.speed = c.speed;
    water.update(c.time);
    renderer().quads.clear();
    water.draw();
    ASSERT_EQ(renderer().quads.size(), 1u);
    const video::TextureAtlasImage& frame = water.getQuad()->atlas->images[c.frame];
    EXPECT_FLOAT_EQ(renderer().quads[0].corners[0].u, frame.uLeft) << c.speed << " " << c.time;
  }
}

// Opacity scales red, green and blue, and the alpha of the colour is replaced by FF. At 0.5, FF,
// 80 and 40 become 7F, 40 and 20. One object serves all the cases, so the full colour after
// opacity 0 shows that scaling starts from the stored colour and not from the last result.
TEST_F(CausticsTest, OpacityDarkensWithOpaqueAlpha) {
  WaterCaustics water;
  water.colour = 0x80FF8040u;
  const struct {
    float opacity, stored;
    uint32_t colour;
  } cases[] = {{0.0f, 0.0f, 0xFF000000u},
               {-2.0f, 0.0f, 0xFF000000u},
               {1.0f, 1.0f, 0xFFFF8040u},
               {3.0f, 1.0f, 0xFFFF8040u},
               {0.5f, 0.5f, 0xFF7F4020u}};
  for (const auto& c : cases) {
    water.setOpacity(c.opacity);
    EXPECT_EQ(water.opacity, c.stored);
    for (const auto& corner : water.getQuad()->corners) {
      EXPECT_EQ(corner.colour.value, c.colour) << c.opacity;
    }
  }
}

TEST_F(CausticsTest, UnusableTilesDrawNothingWithOneDiagnostic) {
  // The last value, 0.001, is positive and finite but shrinks a 448 wide tile to less than one
  // pixel.
  for (float scaling : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), 0.001f}) {
    WaterCaustics water;
    water.area = Point{500, 400};
    water.scaling = scaling;
    // Drops the lines logged so far, so the count below covers the two draws alone. The second
    // draw must not repeat the message.
    takeLines();
    water.draw();
    water.draw();
    EXPECT_TRUE(renderer().quads.empty()) << scaling;
    auto logged = takeLines();
    ASSERT_EQ(logged.size(), 1u) << scaling;
    EXPECT_NE(logged[0].find("kavrion::game::strategy::WaterCaustics::draw"), std::string::npos);
    // The refusal is not permanent: with a usable scaling the same object draws its four tiles
    // again.
    water.scaling = 1.0f;
    water.draw();
    EXPECT_EQ(renderer().quads.size(), 4u);
    renderer().quads.clear();
  }
  WaterCaustics flat;
  flat.area = Point{100, 100};
  flat.aspect = 1000.0f;  // tiles of height 0
  flat.draw();
  EXPECT_TRUE(renderer().quads.empty());
}

TEST_F(CausticsTest, AnEmptyAreaDrawsNothing) {
  WaterCaustics water;
  // The first draw uses the area a new object starts with, the second a negative width.
  water.draw();
  water.area = Point{-5, 100};
  water.draw();
  EXPECT_TRUE(renderer().quads.empty());
}

TEST_F(CausticsTest, TheMaskIsOwnedAndReplaced) {
  WaterCaustics water;
  putStrip("levels/pond_mask", 1, 32);
  video::TextureAtlas* first = video::TextureAtlas::load("levels/pond_mask.tai");
  ASSERT_NE(first, nullptr);
  water.setMask(first);
  EXPECT_EQ(water.getQuad()->maskAtlas, first);
  // The first atlas may be gone after this call, so it is not compared with the new one, which
  // could even have the same address.
  water.setMask(video::TextureAtlas::load("levels/pond_mask.tai"));
  EXPECT_NE(water.getQuad()->maskAtlas, nullptr);
  water.area = Point{10, 10};
  water.draw();
  EXPECT_EQ(renderer().quads[0].mask, water.getQuad()->maskAtlas);
}

using BareFixture = test::StrategyFixture;

TEST_F(BareFixture, WithoutTheCausticsAtlasEveryOperationWorks) {
  WaterCaustics water;
  EXPECT_EQ(water.getQuad(), nullptr);
  auto logged = takeLines();
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("levels/caustics.tai"), std::string::npos);
  // With a real area set, the lack of quads can only come from the missing atlas. Time and opacity
  // are still stored.
  water.area = Point{500, 400};
  water.update(1.0f);
  water.setOpacity(0.5f);
  water.applyOpacity();
  putStrip("levels/pond_mask", 1, 32);
  water.setMask(video::TextureAtlas::load("levels/pond_mask.tai"));
  water.draw();
  EXPECT_TRUE(renderer().quads.empty());
  EXPECT_EQ(water.time, 1.0f);
  EXPECT_EQ(water.opacity, 0.5f);
}

}  // namespace
}  // namespace kavrion::game::strategy
