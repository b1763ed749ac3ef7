// Malformed ".tai" descriptions: each gives its diagnostic and an atlas with a
// usable layout (the one-image layout when the description fails), never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/AtlasTestSupport.h"

namespace kavrion::video {
namespace {

using Lines = std::vector<std::string>;

// Feeds one broken or odd description at a time to TextureAtlas::load and checks what comes out. A
// case holds the bytes of "a.tai"; the test body stores them beside a 64 x 32 "a.png", loads "a",
// then compares the log lines, the image count and, where the case asks for it, the start of
// animation "a". The line() helper adds the logging function and the quoted path around a message,
// so a text given to it has to stop just before the path.
std::string line(const std::string& text) {
  return "kavrion::video::TextureAtlas::loadXML: " + text + " 'a.tai'";
}

const std::string kParse = line("failed to parse 'tai' file");
const std::string kNoRoot = line("no <texture_atlas> node in 'tai' file");
const std::string kNoVersion = line("no attribute 'version' in <texture_atlas> node in 'tai' file");

struct MalformedAtlasCase {
  const char* label;
  std::string bytes;
  uint32_t images;                   // 1 with the texture's own size when the description failed
  // Also selects the checks: a case with one image and an empty list here must end with the 64 x
  // 32 one-image layout. The list must not be longer than the animation's frames_count, because
  // the test reads this many values from frames().
  std::vector<int32_t> firstFrames;  // of the animation "a", when there is one
  Lines messages;
};

class AtlasMalformedTest : public test::AtlasFixture,
                           public ::testing::WithParamInterface<MalformedAtlasCase> {};

TEST_P(AtlasMalformedTest, GivesItsMessageAndAUsableLayout) {
  const MalformedAtlasCase& c = GetParam();
  files_.put("a.png", test::imageFile(64, 32));
  files_.put("a.tai", c.bytes);
  TextureAtlas* atlas = TextureAtlas::load("a");
  ASSERT_NE(atlas, nullptr);
  Lines messages;
  // Lines about texture lookup are dropped, so the comparison covers the description's messages
  // alone, in order and in number.
  for (const std::string& text : takeLines()) {
    if (text.find("can't find texture file") == std::string::npos) messages.push_back(text);
  }
  EXPECT_EQ(messages, c.messages);
  // Stops the test on a wrong count, since images[0] is read next.
  ASSERT_EQ(atlas->imageCount, c.images);
  if (c.images == 1 && c.firstFrames.empty()) {
    EXPECT_EQ(atlas->images[0].x2, 64);
    EXPECT_EQ(atlas->images[0].y2, 32);
  }
  const TextureAtlas::Animation* animation = atlas->findAnimation("a");
  if (!c.firstFrames.empty()) {
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(std::vector<int32_t>(animation->frames(), animation->frames() + c.firstFrames.size()),
              c.firstFrames);
  }
  delete atlas;
}

// Its 2 x 2 size differs from the 64 x 32 texture on purpose: had a rejected description been used
// after all, x2 would be 2 and not 64.
const char kImage[] = "<image x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>";

// With the default body the image is valid, so only the root's attributes can make such a
// description fail.
std::string withRoot(const std::string& attributes, const std::string& body = kImage) {
  return "<texture_atlas " + attributes + ">" + body + "</texture_atlas>";
}

// Texts with zero bytes are built with an explicit length (11 and 4), because a plain C string
// would end at the first zero and the marker case would be empty. Labels must stay distinct once
// ByLabel joins their words, as "not xml" becomes "NotXml" and the test framework refuses
// duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasMalformedTest,
    ::testing::Values(
        MalformedAtlasCase{"empty", "", 1, {}, {kParse}},
        MalformedAtlasCase{"shorter than the marker", "<a", 1, {}, {kParse}},
        MalformedAtlasCase{"not xml", "frames 0-3", 1, {}, {kParse}},
        MalformedAtlasCase{"cut inside an attribute",
                           "<texture_atlas version=\"1\"><image x=\"1",
                           1,
                           {},
                           {kParse}},
        MalformedAtlasCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), 1, {}, {kParse}},
        MalformedAtlasCase{
            "the skipped marker", std::string("\0TAI", 4) + withRoot("version=\"1\""), 1, {}, {}},
        MalformedAtlasCase{"other root", "<atlas version=\"1\"/>", 1, {}, {kNoRoot}},
        MalformedAtlasCase{"no version", withRoot(""), 1, {}, {kNoVersion}},
        MalformedAtlasCase{"version 2",
                           withRoot("version=\"2\""),
                           1,
                           {},
                           {"kavrion::video::TextureAtlas::loadXML: unsupported atlas version 2 "
                            "in file 'a.tai'"}},
        MalformedAtlasCase{"version not a number",
                           withRoot("version=\"-1\""),
                           1,
                           {},
                           {"kavrion::video::TextureAtlas::loadXML: unsupported atlas version 0 "
                            "in file 'a.tai'"}},
        MalformedAtlasCase{
            "no image", withRoot("version=\"1\"", "<animation name=\"a\"/>"), 1, {}, {}},
        MalformedAtlasCase{"numbers past 32 bits",
                           withRoot("version=\"1\" width=\"99999999999\" height=\"-99999999999\"",
                                    std::string("<image x=\"99999999999\" y=\"1\" width=\"-1\""
                                                " height=\"1\"/><animation name=\"a\""
                                                " frames_count=\"3\" frames=\"99999999999-0\""
                                                " tags_count=\"2\" tags=\"-5 x\"/>")),
                           1,
                           {-1, -2, -3},
                           {}},
        MalformedAtlasCase{"frames without digits",
                           withRoot("version=\"1\"", std::string(kImage) +
                                                         "<animation name=\"a\" frames_count=\"4\""
                                                         " frames=\"-- x9 -\"/>"),
                           1,
                           {0, 0, 0, 0},
                           {}}),
    test::ByLabel());

}  // namespace
}  // namespace kavrion::video
