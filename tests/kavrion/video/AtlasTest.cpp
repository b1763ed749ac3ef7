// Texture atlases: loading by name, the ".tai" description, frame lists,
// animations, the one-image layout and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/video/Texture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"
#include "support/AtlasTestSupport.h"

namespace kavrion::video {
namespace {

using test::imageFile;
using Lines = std::vector<std::string>;
using Animation = TextureAtlas::Animation;

// Writes small image and ".tai" files into the fixture's memory provider, loads them by name and
// compares the resulting layout and log. Most tests go through loadWith(), which stores "a.png"
// and "a.tai" and hands back an atlas that the test must delete. The helpers build the description
// text and the exact log lines, and copy frame and tag arrays into vectors for comparison. Two
// parameterised suites reuse the same fixture for image attributes and frame lists. The last tests
// follow the texture's use count through copying and deletion.
const char* const kLoadXml = "kavrion::video::TextureAtlas::loadXML";

std::string missingTexture(const std::string& path) {
  return "kavrion::video::texturesmanager::load: can't find texture file: '" + path + "'";
}

// The default path is the file loadWith() writes. For example, "no 'x' attribute in <image> node"
// becomes the loadXML prefix, that text, then "in 'tai' file 'a.tai'".
std::string taiLine(const std::string& text, const char* path = "a.tai") {
  return std::string(kLoadXml) + ": " + text + " in 'tai' file '" + path + "'";
}

// A caller that passes rootAttributes replaces the default, so it has to repeat version="1"
// itself.
std::string atlasXml(const std::string& body, const std::string& rootAttributes = "version=\"1\"") {
  return "<texture_atlas " + rootAttributes + ">" + body + "</texture_atlas>";
}

// Copies exactly framesCount values, so comparing the vector checks the length as well as the
// contents; a count of 0 gives an empty vector.
std::vector<int32_t> framesOf(const Animation& animation) {
  return std::vector<int32_t>(animation.frames(), animation.frames() + animation.framesCount);
}

std::vector<int32_t> tagsOf(const Animation& animation) {
  return std::vector<int32_t>(animation.tags(), animation.tags() + animation.tagsCount);
}

class AtlasTest : public test::AtlasFixture {
 protected:
  // "a.png" of the given size with "a.tai" holding tai, then TextureAtlas::load("a").
  TextureAtlas* loadWith(const std::string& tai, int width = 256, int height = 128) {
    // A test may call this repeatedly with other contents, as the loop over root attributes does,
    // so both files are replaced on each call.
    files_.replace("a.png", imageFile(width, height));
    files_.replace("a.tai", tai);
    TextureAtlas* atlas = TextureAtlas::load("a");
    // A non-fatal check, because the ASSERT macros return without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_NE(atlas, nullptr);
    return atlas;
  }

  // The lines of a load without the missing-file lines of the earlier extensions.
  static Lines descriptionLines() {
    // takeLines() empties the collected log, so a second call sees only what was logged in
    // between.
    Lines out;
    for (const std::string& line : takeLines()) {
      if (line.find("can't find texture file") == std::string::npos) out.push_back(line);
    }
    return out;
  }
};

TEST_F(AtlasTest, LoadTriesTheReaderExtensionsInOrder) {
  files_.put("units/worker.png", imageFile(64, 32));
  // The given ".dds" is not binding: the load moves on through the fixture's readers (dds, webp,
  // jpg and jpeg, png, tga) until a file exists. The backslash comes out as a slash in the
  // texture's name.
  TextureAtlas* atlas = TextureAtlas::load("units\\worker.dds");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(takeLines(), Lines{}) << "extensions without a file are passed over silently";
  EXPECT_STREQ(atlas->texture->getName(), "units/worker.png");
  // With no description present, the atlas takes the texture's name instead of a ".tai" path.
  EXPECT_EQ(atlas->name, "units/worker.png");
  delete atlas;
}

// A description alone is not enough for an atlas. Although several extensions are tried, the
// single line names the first one, "b.dds".
TEST_F(AtlasTest, NoImageFileGivesNullAfterOneMessageForTheFirstExtension) {
  files_.put("b.tai", atlasXml("<image x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"));
  EXPECT_EQ(TextureAtlas::load("b"), nullptr);
  EXPECT_EQ(takeLines(), Lines{missingTexture("b.dds")});
}

TEST_F(AtlasTest, WithoutDescriptionTheTextureIsOneImage) {
  files_.put("C:/x/tree.tga", imageFile(300, 200));
  // Drive letter case and slash direction differ from the stored path, yet the names checked below
  // use the stored form "C:/x/tree.tga".
  TextureAtlas* atlas = TextureAtlas::load("c:\\x/tree");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->imageCount, 1u);
  const TextureAtlasImage& image = atlas->images[0];
  EXPECT_EQ(image.x2, 300);
  EXPECT_EQ(image.y2, 200);
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.height, 200);
  EXPECT_FLOAT_EQ(image.uRight, 1.0f);
  EXPECT_FLOAT_EQ(image.vBottom, 1.0f);
  EXPECT_FLOAT_EQ(atlas->texelWidth, 1.0f / 300);
  EXPECT_EQ(atlas->animationCount, 0u);
  EXPECT_EQ(atlas->findAnimation("idle"), nullptr);
  EXPECT_EQ(atlas->name, "C:/x/tree.tga");
  delete atlas;
}

TEST_F(AtlasTest, ImageRectangleOffsetsAndTextureCoordinates) {
  TextureAtlas* atlas = loadWith(
      atlasXml("<image name=\"a\" x=\"64\" y=\"32\" width=\"40\" height=\"30\"/>"
               "<image name=\"b\" x=\"0\" y=\"0\" width=\"40\" height=\"30\" frame_width=\"20\""
               " frame_height=\"10\" offset_x=\"5\" offset_y=\"6\"/>"));
  ASSERT_EQ(atlas->imageCount, 2u);
  const TextureAtlasImage& a = atlas->images[0];
  // The far corner is the position plus the size: 64 + 40 = 104 and 32 + 30 = 62. Coordinates
  // divide by the 256 x 128 texture, so uLeft is 64 / 256 = 0.25 and vTop is 32 / 128 = 0.25.
  EXPECT_EQ((std::vector<int32_t>{a.x1, a.y1, a.x2, a.y2, a.width, a.height, a.offsetX, a.offsetY}),
            (std::vector<int32_t>{64, 32, 104, 62, 40, 30, 0, 0}));
  EXPECT_FLOAT_EQ(a.uLeft, 0.25f);
  EXPECT_FLOAT_EQ(a.vTop, 0.25f);
  EXPECT_FLOAT_EQ(a.uRight, 104.0f / 256);
  EXPECT_FLOAT_EQ(a.vBottom, 62.0f / 128);
  const TextureAtlasImage& b = atlas->images[1];
  // The frame size sets the stored rectangle, so x2 is 0 + 20 and y2 is 0 + 10, while width and
  // height keep the full 40 x 30 and the offsets are kept apart from the corners.
  EXPECT_EQ((std::vector<int32_t>{b.x1, b.y1, b.x2, b.y2, b.width, b.height, b.offsetX, b.offsetY}),
            (std::vector<int32_t>{0, 0, 20, 10, 40, 30, 5, 6}));
  EXPECT_EQ(atlas->name, "a.tai");
  EXPECT_TRUE(descriptionLines().empty());
  delete atlas;
}

struct AttributeCase {
  const char* label;
  const char* attributes;
  std::vector<int32_t> expected;  // x1, y1, x2, y2, width, height, offset x, offset y
  // Compared as a whole list, so the messages must be in the order they are logged: x, y, width,
  // height.
  Lines messages;
};

class AtlasAttributeTest : public AtlasTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AtlasAttributeTest, MissingAttributesAreLoggedAndReadAsZero) {
  const AttributeCase& c = GetParam();
  TextureAtlas* atlas = loadWith(atlasXml(std::string("<image ") + c.attributes + "/>"));
  // An image with missing attributes still counts as an image; it is not dropped, which keeps the
  // indices used by frame lists in step with the file.
  ASSERT_EQ(atlas->imageCount, 1u);
  const TextureAtlasImage& i = atlas->images[0];
  EXPECT_EQ((std::vector<int32_t>{i.x1, i.y1, i.x2, i.y2, i.width, i.height, i.offsetX, i.offsetY}),
            c.expected);
  EXPECT_EQ(descriptionLines(), c.messages);
  delete atlas;
}

const std::string kNoX = taiLine("no 'x' attribute in <image> node");
const std::string kNoY = taiLine("no 'y' attribute in <image> node");
const std::string kNoWidth = taiLine("no 'width' attribute in <image> node");
const std::string kNoHeight = taiLine("no 'height' attribute in <image> node");
// One text serves both pairs, frame_width with frame_height and offset_x with offset_y.
const std::string kBadPair = taiLine("invalid offset attributes in <image> node");

// A missing x reads as 0, so x2 is 0 + 3. Half of a pair is ignored: a lone frame_width of 2
// leaves x2 at 1 + 3 = 4, not 3. Hexadecimal is accepted, so 0x10 gives 16 and x2 = 19. In the
// last case 2147483000 + 5000 would be 2147488000 and is held at 2147483647; the lower limit is
// written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasAttributeTest,
    ::testing::Values(
        AttributeCase{"no x", "y=\"2\" width=\"3\" height=\"4\"", {0, 2, 3, 6, 3, 4, 0, 0}, {kNoX}},
        AttributeCase{"none", "", {0, 0, 0, 0, 0, 0, 0, 0}, {kNoX, kNoY, kNoWidth, kNoHeight}},
        AttributeCase{"lone frame width",
                      "x=\"1\" y=\"2\" width=\"3\" height=\"4\" frame_width=\"2\"",
                      {1, 2, 4, 6, 3, 4, 0, 0},
                      {kBadPair}},
        AttributeCase{"lone frame height",
                      "x=\"1\" y=\"2\" width=\"3\" height=\"4\" frame_height=\"2\"",
                      {1, 2, 4, 6, 3, 4, 0, 0},
                      {kBadPair}},
        AttributeCase{"lone offset y",
                      "x=\"1\" y=\"2\" width=\"3\" height=\"4\" offset_y=\"7\"",
                      {1, 2, 4, 6, 3, 4, 0, 0},
                      {kBadPair}},
        AttributeCase{"hexadecimal and negative",
                      "x=\"0x10\" y=\"-2\" width=\"3\" height=\"4\" offset_x=\"-1\" offset_y=\"9\"",
                      {16, -2, 19, 2, 3, 4, -1, 9},
                      {}},
        // Sums that would pass the int32 range stop at its end.
        AttributeCase{"sums past int32",
                      "x=\"2147483000\" y=\"-2147483000\" width=\"5000\" height=\"-5000\"",
                      {2147483000, -2147483000, 2147483647, -2147483647 - 1, 5000, -5000, 0, 0},
                      {}}),
    test::ByLabel());

// Positions are in units of the root's width and height, not of the texture's pixels: 512 / 1024
// gives 0.5, where dividing by the real width of 2048 would give 0.25. The texel sizes follow the
// reference size too.
TEST_F(AtlasTest, ReferenceSizeOverALargerTexture) {
  TextureAtlas* atlas =
      loadWith(atlasXml("<image x=\"512\" y=\"256\" width=\"512\" height=\"256\"/>",
                        "version=\"1\" width=\"1024\" height=\"512\""),
               2048, 1024);
  const TextureAtlasImage& image = atlas->images[0];
  EXPECT_FLOAT_EQ(image.uLeft, 0.5f);
  EXPECT_FLOAT_EQ(image.vTop, 0.5f);
  EXPECT_FLOAT_EQ(image.uRight, 1.0f);
  EXPECT_FLOAT_EQ(atlas->texelWidth, 1.0f / 1024);
  EXPECT_FLOAT_EQ(atlas->texelHeight, 1.0f / 512);
  delete atlas;
}

// A side of 0 (or absent) stands for the texture's size on both sides, so no
// coordinate is divided by 0.
TEST_F(AtlasTest, ReferenceSideOfZeroUsesTheTextureSize) {
  // The first root gives a usable height of 512, but its zero width discards both: vTop is 256 /
  // 1024 = 0.25, not 256 / 512 = 0.5.
  for (const char* root : {"version=\"1\" width=\"0\" height=\"512\"",
                           "version=\"1\" width=\"1024\"", "version=\"1\""}) {
    SCOPED_TRACE(root);
    TextureAtlas* atlas = loadWith(
        atlasXml("<image x=\"512\" y=\"256\" width=\"512\" height=\"256\"/>", root), 2048, 1024);
    EXPECT_FLOAT_EQ(atlas->images[0].uLeft, 0.25f);
    EXPECT_FLOAT_EQ(atlas->images[0].vTop, 0.25f);
    EXPECT_FLOAT_EQ(atlas->texelWidth, 1.0f / 2048);
    EXPECT_FLOAT_EQ(atlas->texelHeight, 1.0f / 1024);
    delete atlas;
  }
}

struct FrameListCase {
  const char* label;
  const char* frames;
  // Written as frames_count, which alone decides the length of the result; the text is padded or
  // cut to fit.
  uint32_t count;
  std::vector<int32_t> expected;
};

class AtlasFrameListTest : public AtlasTest, public ::testing::WithParamInterface<FrameListCase> {};

TEST_P(AtlasFrameListTest, FrameListsExpandToTheirCount) {
  const FrameListCase& c = GetParam();
  TextureAtlas* atlas = loadWith(atlasXml(
      "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\"/><animation name=\"run\" frames_count=\"" +
      std::to_string(c.count) + "\" frames=\"" + c.frames + "\"/>"));
  const Animation* run = atlas->findAnimation("run");
  // Holds for the case with a count of 0 as well: such an animation is kept and can be found, with
  // an empty frame list.
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(framesOf(*run), c.expected);
  delete atlas;
}

// A range includes both ends and runs either way, so "0-3 7 5-4" gives 0 1 2 3, then 7, then 5 4.
// In "5-" the missing end reads as 0, so the range counts down from 5 and the count of 3 stops it
// after 5, 4, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasFrameListTest,
    ::testing::Values(FrameListCase{"ranges up and down", "0-3 7 5-4", 7, {0, 1, 2, 3, 7, 5, 4}},
                      FrameListCase{"range down", "3-0", 4, {3, 2, 1, 0}},
                      FrameListCase{"repeats", "1 1 2", 3, {1, 1, 2}},
                      FrameListCase{"white space", "  4\t\n9 ", 2, {4, 9}},
                      // A text that runs out reads 0; a cut range stops at the count.
                      FrameListCase{"short text padded", "2", 4, {2, 0, 0, 0}},
                      FrameListCase{"range then padding", "1-3", 5, {1, 2, 3, 0, 0}},
                      FrameListCase{"range cut by the count", "0-9", 3, {0, 1, 2}},
                      FrameListCase{"open range", "5-", 3, {5, 4, 3}},
                      FrameListCase{"empty text", "", 2, {0, 0}},
                      FrameListCase{"ranges meeting", "7 1-2 2-1", 5, {7, 1, 2, 2, 1}},
                      FrameListCase{"no frames", "0 1 2", 0, {}}),
    test::ByLabel());

// Covers the defaults and the lookup rules together: two animations share the name "walk", one has
// no name, and one has a name of 24 characters.
TEST_F(AtlasTest, AnimationsKeepFileOrderFpsAndTags) {
  TextureAtlas* atlas = loadWith(atlasXml(
      "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
      "<animation name=\"walk\" frames_count=\"4\" fps=\"8\" frames=\"0-3\" tags_count=\"3\""
      " tags=\"1 3\"/>"
      "<animation name=\"idle\" frames_count=\"2\" frames=\"5 6\"/>"
      "<animation name=\"walk\" frames_count=\"1\" frames=\"9\"/>"
      "<animation frames_count=\"1\" frames=\"9\"/>"
      "<animation name=\"a_name_of_twenty_four_ch\" frames_count=\"1\"/>"));
  ASSERT_EQ(atlas->animationCount, 5u);
  const Animation* walk = atlas->findAnimation("walk");
  // The same record is expected, not just an equal one: with a repeated name the first in the file
  // is found, and the later "walk" stays reachable through animations[2].
  ASSERT_EQ(walk, atlas->animations[0]);
  EXPECT_FLOAT_EQ(walk->fps, 8.0f);
  // The duration is the frame count divided by fps, here 4 / 8. Without an fps attribute the rate
  // is 1, so the two frames of "idle" last 2 seconds.
  EXPECT_FLOAT_EQ(walk->duration(), 0.5f);
  // Tags follow the padding rule of frames: two numbers for a count of 3 leave a 0 at the end.
  EXPECT_EQ(tagsOf(*walk), (std::vector<int32_t>{1, 3, 0}));
  const Animation* idle = atlas->findAnimation("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_FLOAT_EQ(idle->fps, 1.0f);
  EXPECT_FLOAT_EQ(idle->duration(), 2.0f);
  EXPECT_EQ(idle->tagsCount, 0u);
  // Lookup is case-sensitive, and a null name finds nothing instead of matching the unnamed
  // record.
  EXPECT_EQ(atlas->findAnimation("Idle"), nullptr);
  EXPECT_EQ(atlas->findAnimation(nullptr), nullptr);
  // No name and a name too long for the record both read as "".
  EXPECT_EQ(atlas->findAnimation(""), atlas->animations[3]);
  EXPECT_TRUE(atlas->animations[4]->name.isEmpty());
  delete atlas;
}

// Frames and tags are each limited to 4096. "most" sits exactly on both limits and is kept, while
// 4097 tags are one too many. Negative counts read as 0, so "negative" stays as an empty animation
// without a message.
TEST_F(AtlasTest, OversizedAnimationsAreRefusedAndTheOthersKept) {
  TextureAtlas* atlas = loadWith(
      atlasXml("<image x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
               "<animation name=\"huge\" frames_count=\"4294967295\" frames=\"0-1\"/>"
               "<animation name=\"most\" frames_count=\"4096\" tags_count=\"4096\" frames=\"0\"/>"
               "<animation name=\"tagged\" frames_count=\"1\" tags_count=\"4097\"/>"
               "<animation name=\"negative\" frames_count=\"-3\" tags_count=\"-1\"/>"));
  // Refused animations leave no gap in the array, so only "most" and "negative" are counted.
  ASSERT_EQ(atlas->animationCount, 2u);
  EXPECT_EQ(atlas->findAnimation("huge"), nullptr);
  EXPECT_EQ(atlas->findAnimation("tagged"), nullptr);
  EXPECT_EQ(atlas->findAnimation("most")->framesCount, 4096u);
  EXPECT_EQ(atlas->findAnimation("most")->tagsCount, 4096u);
  EXPECT_EQ(atlas->findAnimation("negative")->framesCount, 0u);
  EXPECT_EQ(descriptionLines(),
            (Lines{taiLine("animation 'huge' with 4294967295 frames and 0 tags is too large"),
                   taiLine("animation 'tagged' with 1 frames and 4097 tags is too large")}));
  delete atlas;
}

// Entry i of the table belongs to image i, so an image without a name still takes a place, as an
// empty string. The table is a separate object that the caller deletes in addition to the atlas.
TEST_F(AtlasTest, NamesTableFollowsImageOrder) {
  files_.put("a.png", imageFile(8, 8));
  files_.put("a.tai", atlasXml("<image name=\"12\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
                               "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
                               "<image name=\"glyph\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"));
  TextureAtlasNames* names = nullptr;
  TextureAtlas* atlas = TextureAtlas::load("a", &names);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->count, 3u);
  EXPECT_STREQ(names->names[0], "12");
  EXPECT_STREQ(names->names[1], "");
  EXPECT_STREQ(names->names[2], "glyph");
  EXPECT_EQ(names->atlas, atlas);
  delete names;
  delete atlas;

  files_.put("solo.png", imageFile(8, 8));
  TextureAtlasNames stale(0, 0, nullptr);
  // Starts from a non-null pointer, so the null seen afterwards must have been written by the
  // load: without a description there is no table, and a caller's old pointer is cleared.
  names = &stale;
  atlas = TextureAtlas::load("solo", &names);
  EXPECT_EQ(names, nullptr);
  delete atlas;
}

TEST_F(AtlasTest, CopyOutlivesItsOriginal) {
  TextureAtlas* original = loadWith(atlasXml(
      "<image x=\"0\" y=\"0\" width=\"4\" height=\"4\"/><image x=\"4\" y=\"0\" width=\"4\""
      " height=\"4\"/><animation name=\"blink\" fps=\"4\" frames_count=\"3\" frames=\"0 1 0\""
      " tags_count=\"1\" tags=\"2\"/>"));
  Texture* texture = original->texture;
  texture->retain();  // kept alive to be asked about after the last atlas
  // The use count is separate from the references: the retain() above does not show in it, and the
  // 1 stands for the atlas. Cloning raises it to 2, and deleting either atlas lowers it by one.
  EXPECT_EQ(texturesmanager::getUseCount(texture), 1);
  TextureAtlas* copy = original->clone();
  EXPECT_EQ(copy->texture, texture);
  EXPECT_EQ(texturesmanager::getUseCount(texture), 2);
  const Animation* sourceBlink = original->findAnimation("blink");
  delete original;
  driver_->take();

  EXPECT_EQ(texturesmanager::getUseCount(texture), 1);
  EXPECT_EQ(copy->name, "a.tai");
  ASSERT_EQ(copy->imageCount, 2u);
  EXPECT_EQ(copy->images[1].x1, 4);
  const Animation* blink = copy->findAnimation("blink");
  ASSERT_NE(blink, nullptr);
  // The copy has a record of its own at another address; the frames and tags below are read after
  // the original is gone.
  EXPECT_NE(blink, sourceBlink);
  EXPECT_FLOAT_EQ(blink->fps, 4.0f);
  EXPECT_EQ(framesOf(*blink), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(tagsOf(*blink), (std::vector<int32_t>{2}));
  EXPECT_TRUE(driver_->matching("removeTexture").empty());
  delete copy;
  EXPECT_EQ(texturesmanager::getUseCount(texture), 0);
  // The test's own reference is the last one, so a result of 0 shows that both atlases gave theirs
  // back.
  EXPECT_EQ(texture->release(), 0u);
}

TEST_F(AtlasTest, FacadeLoadsAndDeletesAtlases) {
  // Uses "jpeg", the second extension of the fixture's jpg reader, so the search has to go past a
  // reader's first extension.
  files_.put("f.jpeg", imageFile(2, 2));
  TextureAtlas* atlas = loadTextureAtlas("f");
  ASSERT_NE(atlas, nullptr);
  Texture* texture = atlas->texture;
  // Keeps the texture alive past deleteTextureAtlas(), so that its use count can still be read;
  // the release at the end gives this reference back.
  texture->retain();
  EXPECT_STREQ(texture->getName(), "f.jpeg");
  deleteTextureAtlas(atlas);
  EXPECT_EQ(texturesmanager::getUseCount(texture), 0);
  EXPECT_EQ(texture->release(), 0u);
}

}  // namespace
}  // namespace kavrion::video
