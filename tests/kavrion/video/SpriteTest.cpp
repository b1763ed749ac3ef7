// Sprites, quads and colours: frames over several atlases, animations by frame
// time with tags and events, placement, hit tests and the byte arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::video {
namespace {

using test::makeAtlas;
using test::solidTexture;
using test::stripDescription;

// Global because recordLog is a plain function with nowhere else to keep its lines. The test that
// installs it clears this list first, so an exact comparison sees only its own lines. Each entry
// is a copy of the text passed in.
std::vector<std::string> g_logLines;
void recordLog(const char* line) { g_logLines.emplace_back(line); }

// Images 0..7 of a strip and the animations given.
TextureAtlas* animatedAtlas(const std::string& animations, int images = 8) {
  // The images are 16 x 16 pixels side by side, so the default eight need a texture 128 wide. The
  // texture's name matters too: the log test expects to find "walker" in the message for a missing
  // animation.
  return makeAtlas(solidTexture(16 * images, 16, 0xFFFFFFFF, "walker"),
                   stripDescription(images, 16, animations));
}

// The frame count is written as given and not worked out from the list, so "4-7" must come with 4.
// One test passes 0 beside a filled list on purpose.
std::string animation(const char* name, int frames, const char* list, const char* fps,
                      const char* tags = "") {
  // Counts the words in tags by their last characters: one that is no blank and has a blank or the
  // terminator after it. "0 2" gives 2 and "" gives 0. Reading p[1] stays inside the string
  // because *p is not the terminator.
  int tagCount = 0;
  for (const char* p = tags; *p; ++p) tagCount += (*p != ' ' && (p[1] == ' ' || !p[1]));
  return std::string("<animation name='") + name + "' frames_count='" + std::to_string(frames) +
         "' frames='" + list + "' fps='" + fps + "' tags_count='" + std::to_string(tagCount) +
         "' tags='" + tags + "'/>";
}

// Events of the last update as "finished" / "tag N".
std::vector<std::string> eventsOf(const Sprite& sprite, int32_t count) {
  // count is what update returned, and entries of sprite.events from that index on are not read.
  // Callers can write the update call as the argument: it runs before this body, and sprite is a
  // reference, so the record read here is the new one.
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i) {
    const SpriteEvent& e = sprite.events[i];
    out.push_back(e.kind == kSpriteEventFinished ? "finished" : "tag " + std::to_string(e.position));
    EXPECT_NE(e.animation, nullptr);
  }
  return out;
}

TEST(Sprite, GlobalFramesRunThroughTheAtlasesInOrder) {
  TextureAtlas* atlases[2] = {makeAtlas(solidTexture(48, 16, 0xFFFFFFFF), stripDescription(3, 16)),
                              makeAtlas(solidTexture(80, 16, 0xFFFFFFFF), stripDescription(5, 16))};
  Sprite* sprite = Sprite::fromAtlases(atlases, 2);
  EXPECT_EQ(sprite->getFrame(), 0u);
  // The first atlas holds global frames 0 to 2 and the second 3 to 7, so global frame 4 is image 4
  // - 3 = 1 of the second atlas.
  EXPECT_TRUE(sprite->setFrame(4));
  EXPECT_EQ(sprite->atlasIndex, 1u);
  EXPECT_EQ(sprite->frame, 1u);
  EXPECT_EQ(sprite->getFrame(), 4u);
  EXPECT_EQ(sprite->currentAtlas(), atlases[1]);
  // Eight images end at frame 7. A refused frame leaves the old one in place.
  EXPECT_FALSE(sprite->setFrame(8));
  EXPECT_EQ(sprite->getFrame(), 4u);
  EXPECT_TRUE(sprite->setFrame(7));
  EXPECT_EQ(sprite->getFrame(), 7u);

  EXPECT_TRUE(sprite->setAtlasFrame(0, 2));
  EXPECT_EQ(sprite->getFrame(), 2u);
  // The index counts within the atlas named. Atlas 0 has three images, so 3 is refused and does
  // not run on into atlas 1.
  EXPECT_FALSE(sprite->setAtlasFrame(0, 3));
  EXPECT_FALSE(sprite->setAtlasFrame(2, 0));
  EXPECT_EQ(sprite->getFrame(), 2u);
  delete sprite;
}

TEST(Sprite, SetFrameStopsTheAnimationButAFailedOneDoesNot) {
  Sprite sprite(animatedAtlas(animation("walk", 4, "4-7", "10")));
  ASSERT_TRUE(sprite.playAnimation("walk", 1.0f, true));
  EXPECT_FALSE(sprite.setFrame(8));
  EXPECT_NE(sprite.animation, nullptr);
  // Choosing an image by atlas keeps the animation running, unlike a successful setFrame below,
  // which clears it.
  EXPECT_TRUE(sprite.setAtlasFrame(0, 1));
  EXPECT_NE(sprite.animation, nullptr);
  EXPECT_TRUE(sprite.setFrame(1));
  EXPECT_EQ(sprite.animation, nullptr);
  EXPECT_EQ(sprite.update(1.0f), 0);
}

TEST(Sprite, PlayStartsAtTheFirstEntryWithTheScaledDuration) {
  struct Case {
    const char* list;
    int frames;
    const char* fps;
    float speed;
    // Entries divided by fps times speed: 4 / (10 x 1) = 0.4, then 10 / (20 x 2) = 0.25 for the
    // eight images of "0-7" plus two more, then 1 / (4 x 0.5) = 0.5.
    float duration;
  } cases[] = {{"4-7", 4, "10", 1.0f, 0.4f}, {"0-7 7 6", 10, "20", 2.0f, 0.25f},
               {"2", 1, "4", 0.5f, 0.5f}};
  for (const Case& c : cases) {
    Sprite sprite(animatedAtlas(animation("run", c.frames, c.list, c.fps)));
    ASSERT_TRUE(sprite.playAnimation("run", c.speed, false));
    EXPECT_FLOAT_EQ(sprite.duration, c.duration) << c.list;
    // atoi stops at the first character that is no digit, so "4-7" yields 4, the first entry.
    EXPECT_EQ(sprite.getFrame(), static_cast<uint32_t>(std::atoi(c.list)));
    EXPECT_EQ(sprite.time, 0.0f);
  }
}

TEST(Sprite, UnknownAnimationIsLoggedAndChangesNothing) {
  g_logLines.clear();
  setLogHook(recordLog);
  Sprite sprite(animatedAtlas(animation("walk", 4, "4-7", "10")));
  ASSERT_TRUE(sprite.playAnimation("walk", 1.0f, true));
  sprite.update(0.15f);
  // Names are matched by case, so "Walk" is not "walk". The call asks for no looping; loop still
  // being true below shows that a failed call leaves the running animation's settings alone.
  EXPECT_FALSE(sprite.playAnimation("Walk", 1.0f, false));
  EXPECT_EQ(g_logLines, std::vector<std::string>{
                            "kavrion::video::Sprite::playAnimation: animation 'Walk' not found "
                            "in sprite 'walker'"});
  EXPECT_TRUE(sprite.loop);
  EXPECT_FLOAT_EQ(sprite.time, 0.15f);
  // A sprite without atlases also fails, but silently: the log still holds the single line from
  // before.
  Sprite empty;
  EXPECT_FALSE(empty.playAnimation("walk", 1.0f, true));
  EXPECT_EQ(g_logLines.size(), 1u);
  setLogHook(nullptr);
}

TEST(Sprite, FrameFollowsTheTime) {
  // Entries 4 5 6 7 at 10 per second: entry trunc(t x 10).
  struct Step {
    float dt;
    // The times add up to 0.05, 0.1, 0.25 and 0.35. The next step reaches 0.45 and wraps at the
    // duration of 0.4 to 0.05, which is entry 0 again, and the last gives 0.25, entry 2, frame 6.
    uint32_t frame;
  } steps[] = {{0.05f, 4}, {0.05f, 5}, {0.15f, 6}, {0.1f, 7}, {0.1f, 4}, {0.2f, 6}};
  Sprite sprite(animatedAtlas(animation("walk", 4, "4-7", "10")));
  ASSERT_TRUE(sprite.playAnimation("walk", 1.0f, true));
  for (const Step& s : steps) {
    EXPECT_EQ(sprite.update(s.dt), 0);
    EXPECT_EQ(sprite.frame, s.frame) << "time " << sprite.time;
    EXPECT_LT(sprite.time, sprite.duration);
  }
}

TEST(Sprite, OnceFinishesOnTheLastEntryAndGoesIdle) {
  Sprite sprite(animatedAtlas(animation("jump", 4, "4-7", "10", "3")));
  ASSERT_TRUE(sprite.playAnimation("jump", 1.0f, false));
  EXPECT_EQ(sprite.update(0.25f), 0);
  EXPECT_EQ(sprite.frame, 6u);
  // The last update reports only the end, not the tag it passes.
  EXPECT_EQ(eventsOf(sprite, sprite.update(0.2f)), std::vector<std::string>{"finished"});
  // The event still names the animation although the sprite has already dropped its own pointer to
  // it, so a listener can tell what ended.
  EXPECT_EQ(sprite.events[0].animation, sprite.getAtlases()[0]->findAnimation("jump"));
  EXPECT_EQ(sprite.frame, 7u);
  EXPECT_EQ(sprite.animation, nullptr);
  EXPECT_EQ(sprite.update(0.1f), 0);
  EXPECT_EQ(sprite.frame, 7u);
}

TEST(Sprite, TagsFireOncePerPassing) {
  Sprite sprite(animatedAtlas(animation("idle", 4, "0-3", "10", "0 2")));
  ASSERT_TRUE(sprite.playAnimation("idle", 1.0f, true));
  // Eight steps of 0.1 make two passes of 0.4. In these steps a tag comes with the update that
  // moves on from its entry: tag 0 as frame 0 gives way to 1. Wrapping back to frame 0 reports
  // nothing, so a looping animation sends no "finished".
  const std::vector<std::string> expected[] = {{"tag 0"}, {}, {"tag 2"}, {}, {"tag 0"}, {},
                                               {"tag 2"}, {}};
  const uint32_t frames[] = {1, 2, 3, 0, 1, 2, 3, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(eventsOf(sprite, sprite.update(0.1f)), expected[i]) << "update " << i;
    EXPECT_EQ(sprite.frame, frames[i]) << "update " << i;
  }
  // Playing again restarts the time at zero; one step of 0.35 then passes both tags and reports
  // them in order.
  ASSERT_TRUE(sprite.playAnimation("idle", 1.0f, true));
  EXPECT_EQ(eventsOf(sprite, sprite.update(0.35f)), (std::vector<std::string>{"tag 0", "tag 2"}));
}

TEST(Sprite, AnUpdateOverSeveralPassesReportsEachPassing) {
  Sprite sprite(animatedAtlas(animation("idle", 4, "0-3", "10", "2")));
  ASSERT_TRUE(sprite.playAnimation("idle", 1.0f, true));
  // 0.85 is two passes of 0.4 and 0.05 over. Tag 2 is met once in each full pass, and the rest
  // shows entry 0.
  EXPECT_EQ(eventsOf(sprite, sprite.update(0.85f)), (std::vector<std::string>{"tag 2", "tag 2"}));
  EXPECT_EQ(sprite.frame, 0u);
}

TEST(Sprite, EventsBeyondTheRecordAreDropped) {
  Sprite sprite(animatedAtlas(animation("busy", 6, "0-5", "10", "0 1 2 3 4")));
  ASSERT_TRUE(sprite.playAnimation("busy", 1.0f, true));
  // The step passes all five tags, but the record has room for four: the earliest are kept and tag
  // 4 is lost.
  EXPECT_EQ(eventsOf(sprite, sprite.update(0.55f)),
            (std::vector<std::string>{"tag 0", "tag 1", "tag 2", "tag 3"}));
  // A huge step over a fast animation ends at once with a full record.
  ASSERT_TRUE(sprite.playAnimation("busy", 1000.0f, true));
  // The duration is 6 / (10 x 1000) = 0.0006, so this step spans over a billion passes. Walking
  // through them one by one would stall the test; the count returned stops at the record's size.
  EXPECT_EQ(sprite.update(1.0e6f), static_cast<int32_t>(limits::kMaxSpriteEvents));
  EXPECT_LT(sprite.time, sprite.duration);
}

TEST(Sprite, AnimationThatCannotAdvanceShowsItsFirstEntryAndStops) {
  struct Case {
    const char* fps;
    float speed;
    int frames;
  } cases[] = {{"0", 1.0f, 3}, {"-5", 1.0f, 3}, {"10", 0.0f, 3}, {"10", -1.0f, 3},
               {"10", 1.0f, 0}};
  for (const Case& c : cases) {
    for (bool repeat : {false, true}) {
      Sprite sprite(animatedAtlas(animation("odd", c.frames, "5 6 7", c.fps)));
      // Frame 2 is not in the list, so the check below can tell a shown first entry, 5, from a
      // frame left untouched when there are no entries.
      ASSERT_TRUE(sprite.setFrame(2));
      ASSERT_TRUE(sprite.playAnimation("odd", c.speed, repeat));
      EXPECT_EQ(sprite.update(0.1f), 0);
      EXPECT_EQ(sprite.animation, nullptr) << c.fps << " " << c.speed;
      EXPECT_EQ(sprite.frame, c.frames ? 5u : 2u) << c.fps << " " << c.speed;
      EXPECT_EQ(sprite.update(0.1f), 0);
    }
  }
}

TEST(Sprite, EntriesThatAreNoImageOfTheAtlasAreSkipped) {
  Sprite sprite(animatedAtlas(animation("gap", 3, "1 99 3", "10"), 4));
  ASSERT_TRUE(sprite.playAnimation("gap", 1.0f, false));
  EXPECT_EQ(sprite.frame, 1u);
  // At 0.15 the entry is 99, which a four-image atlas lacks, so frame 1 stays up. At 0.25 the
  // entry is 3 and is shown.
  sprite.update(0.15f);
  EXPECT_EQ(sprite.frame, 1u);
  sprite.update(0.1f);
  EXPECT_EQ(sprite.frame, 3u);

  Sprite first(animatedAtlas(animation("bad", 2, "42 2", "10"), 4));
  ASSERT_TRUE(first.setFrame(3));
  // A first entry that is no image does not make the call fail: the animation starts and the frame
  // set before remains.
  ASSERT_TRUE(first.playAnimation("bad", 1.0f, true));
  EXPECT_EQ(first.frame, 3u);
}

TEST(Sprite, AnimationIsFoundInTheFirstAtlasThatHasIt) {
  TextureAtlas* atlases[2] = {animatedAtlas(animation("a", 2, "0 1", "10")),
                              animatedAtlas(animation("b", 2, "2 3", "10"))};
  Sprite* sprite = Sprite::fromAtlases(atlases, 2);
  ASSERT_TRUE(sprite->playAnimation("b", 1.0f, true));
  EXPECT_EQ(sprite->atlasIndex, 1u);
  // The list's numbers count within the atlas that holds the animation. Entry 2 of the second
  // atlas is global frame 10, after the first atlas's eight images.
  EXPECT_EQ(sprite->getFrame(), 8u + 2u);
  delete sprite;
}

TEST(Sprite, TransformPlacesThePivotOnThePosition) {
  Sprite sprite(makeAtlas(solidTexture(32, 32, 0xFFFFFFFF)));
  sprite.pivotX = 10, sprite.pivotY = 20;
  sprite.scaleX = sprite.scaleY = 2.0f;
  sprite.positionX = sprite.positionY = 100;
  struct Case {
    float rotation;
    // x and y are an image point, viewX and viewY where it must land: the offset from the pivot,
    // scaled, rotated, then added to the position. For (11, 20) at a quarter turn the offset (1,
    // 0) becomes (2, 0), then (0, 2), giving (100, 102).
    float x, y, viewX, viewY;
  } cases[] = {{0.0f, 10, 20, 100, 100}, {0.0f, 11, 20, 102, 100}, {0.0f, 10, 23, 100, 106},
               {math::kPi / 2, 11, 20, 100, 102}, {math::kPi / 2, 10, 21, 98, 100}};
  for (const Case& c : cases) {
    sprite.rotation = c.rotation;
    Vector2 p;
    p.x = c.x, p.y = c.y;
    Vector2 out = sprite.getTransform().transform(p);
    EXPECT_NEAR(out.x, c.viewX, 1e-4) << c.x << "," << c.y << " at " << c.rotation;
    EXPECT_NEAR(out.y, c.viewY, 1e-4) << c.x << "," << c.y << " at " << c.rotation;
  }
  sprite.rotation = 0.0f;
  // The way back: (103 - 100) / 2 + 10 = 11.5 and (107 - 100) / 2 + 20 = 23.5, both cut to whole
  // pixels.
  Point local = sprite.screenToLocal(Point{103, 107});
  EXPECT_EQ(local.x, 11);  // 11.5 truncated
  EXPECT_EQ(local.y, 23);
}

TEST(Sprite, HitTestCoversTheStoredPixelsWithTheirEdges) {
  // A 20 x 10 image whose stored 8 x 6 pixels lie at (4, 2).
  Sprite sprite(makeAtlas(solidTexture(64, 64, 0xFFFFFFFF),
                          "<texture_atlas version='1'><image x='0' y='0' width='20' height='10' "
                          "frame_width='8' frame_height='6' offset_x='4' offset_y='2'/>"
                          "</texture_atlas>"));
  sprite.positionX = 100, sprite.positionY = 50;
  struct Case {
    int32_t x, y;
    // On screen the stored pixels span x 104 to 112 and y 52 to 58. Both ends count as hits, so
    // 112 and 58 are in while 113 and 59 are out; the empty border of the 20 x 10 image does not
    // hit.
    bool hit;
  } cases[] = {{104, 52, true}, {112, 58, true}, {113, 58, false}, {112, 59, false},
               {103, 52, false}, {104, 51, false}, {108, 55, true}};
  for (const Case& c : cases) EXPECT_EQ(sprite.hitTest(Point{c.x, c.y}), c.hit) << c.x << "," << c.y;
  sprite.flags = kSpriteMirrorX;  // mirroring takes no part
  EXPECT_TRUE(sprite.hitTest(Point{104, 52}));
  Sprite none;
  EXPECT_FALSE(none.hitTest(Point{0, 0}));
}

TEST(Sprite, AlphaIsStoredAsAClampedByte) {
  struct Case {
    float in;
    // 0.5 x 255 = 127.5 is cut to 127. Values outside 0 to 1 are clamped, and NaN must end as 0.
    uint8_t alpha;
  } cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {2.0f, 255}, {-1.0f, 0}, {NAN, 0}};
  Sprite sprite;
  for (const Case& c : cases) {
    sprite.setAlpha(c.in);
    EXPECT_EQ(sprite.alpha, c.alpha) << c.in;
  }
  sprite.alpha = 51;
  EXPECT_FLOAT_EQ(sprite.getAlpha(), 0.2f);
}

TEST(Sprite, MoveTransfersTheAtlases) {
  SoftwareTexture* texture = solidTexture(4, 4, 0xFFFFFFFF);
  // A reference for the test itself, so the count can still be read after the sprites are gone.
  texture->retain();
  {
    Sprite first(makeAtlas(texture));
    Sprite second(std::move(first));
    // The moved-from sprite must be empty: both destructors run at the end of this block, and the
    // atlas may be given up only once. The count of 2 is the test's reference and the atlas's.
    EXPECT_TRUE(first.getAtlases().empty());
    EXPECT_EQ(second.getAtlases().size(), 1u);
    EXPECT_EQ(texture->refCount(), 2);
  }
  EXPECT_EQ(texture->refCount(), 1);
  texture->release();
}

TEST(Quad, CornersSpanImageZeroAndFollowTheFrame) {
  Quad quad(makeAtlas(solidTexture(64, 32, 0xFFFFFFFF), stripDescription(2, 32)));
  // Corner order is top left, top right, bottom left, bottom right. Image 0 fills the left half of
  // the 64-pixel texture, hence u from 0 to 0.5.
  const int32_t xs[4] = {0, 32, 0, 32}, ys[4] = {0, 0, 32, 32};
  const float us[4] = {0.0f, 0.5f, 0.0f, 0.5f}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.corners[i].x, xs[i]);
    EXPECT_EQ(quad.corners[i].y, ys[i]);
    EXPECT_FLOAT_EQ(quad.corners[i].u, us[i]);
    EXPECT_FLOAT_EQ(quad.corners[i].v, vs[i]);
    EXPECT_EQ(quad.corners[i].colour, kWhite);
    EXPECT_EQ(quad.corners[i].maskU, 0.0f);
  }
  // Moved by hand to show that setFrame rewrites texture coordinates but keeps the positions.
  quad.corners[1].x = 77;
  EXPECT_TRUE(quad.setFrame(1));
  EXPECT_FLOAT_EQ(quad.corners[0].u, 0.5f);
  EXPECT_FLOAT_EQ(quad.corners[3].u, 1.0f);
  EXPECT_EQ(quad.corners[1].x, 77);
  EXPECT_FALSE(quad.setFrame(2));
  EXPECT_FLOAT_EQ(quad.corners[0].u, 0.5f);
  EXPECT_EQ(quad.blendMode, kBlendModeNormal);
}

TEST(Quad, MaskAtlasIsOwnedAndReplaced) {
  SoftwareTexture* texture = solidTexture(4, 4, 0xFFFFFFFF);
  texture->retain();
  {
    Quad quad(makeAtlas(solidTexture(4, 4, 0xFFFFFFFF)));
    quad.setMaskAtlas(makeAtlas(texture));
    EXPECT_EQ(texture->refCount(), 2);
    quad.setMaskAtlas(nullptr);
    EXPECT_EQ(texture->refCount(), 1);
    quad.setMaskAtlas(makeAtlas(texture));
    // makeAtlas takes over a reference without adding one, so the line above gave away the test's
    // own. This takes it back; otherwise the quad's end would free the texture before the last
    // check reads it.
    texture->retain();
  }
  EXPECT_EQ(texture->refCount(), 1);
  texture->release();
}

TEST(Color, ByteArithmetic) {
  struct Case {
    const char* what;
    Color got;
    // Modulating multiplies byte by byte over 255: 0x80 x 0x40 is 128 x 64 / 255, cut to 32 or
    // 0x20. lerp clamps its fraction to 0 to 1 and also cuts: a quarter of 255 is 63.75, stored as
    // 0x3F.
    uint32_t expected;
  } cases[] = {
      {"modulate white", Color::modulate(0x80FF4020, kWhite), 0x80FF4020},
      {"modulate zero", Color::modulate(0x80FF4020, 0), 0},
      {"modulate half", Color::modulate(0xFF808080, 0x80FF0040), 0x80800020},
      {"scale", Color(0xFFFF8000).scale(128), 0x80804100},
      {"blend 0", Color::blend(0x12345678, 0x9ABCDEF0, 0), 0x12345678},
      {"blend 255", Color::blend(0x12345678, 0x9ABCDEF0, 255), 0x9ABCDEF0},
      {"blend half", Color::blend(kWhite, 0xFFFF0000, 128), 0xFFFF8080},
      {"lerp below", Color::lerp(0xFF000000, 0xFFFFFFFF, -1.0f), 0xFF000000},
      {"lerp above", Color::lerp(0xFF000000, 0xFFFFFFFF, 2.0f), 0xFFFFFFFF},
      {"lerp quarter", Color::lerp(0x00000000, 0xFFFFFF10, 0.25f), 0x3F3F3F04},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.value, c.expected) << c.what << std::hex << c.got.value;
  Color tint = 0xFF808080;
  tint.modulateInPlace(0xFFFFFFFF);
  EXPECT_EQ(tint.value, 0xFF808080u);
  // The first argument lands in the highest byte and the last in the lowest.
  EXPECT_EQ(Color::fromBytes(1, 2, 3, 4).value, 0x01020304u);
}

}  // namespace
}  // namespace kavrion::video
