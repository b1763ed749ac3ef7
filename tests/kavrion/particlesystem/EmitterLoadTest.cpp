// Reading both ".emt" forms: the values they hold, and damaged or odd files,
// which give false with a diagnostic (or load with the documented fallbacks) and
// never crash.
#include <functional>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"

namespace kavrion::particlesystem::test {
namespace {

// Each test puts a file into the fixture's file store, loads it into an emitter and compares the
// fields, the controllers and the logged lines with what the file should give. Single tests cover
// well-formed XML and binary files, reloading, atlas lookup and a missing file. Damaged and odd
// files are rows of one table, run by a single parameterised body that checks the result, the
// diagnostics and the closed files, then switches the emitter on and steps it.
class EmitterLoadTest : public EmitterFixture {
 protected:
  // Both forms go through the same path and the same load call, so the loader has to tell XML from
  // binary by the content alone.
  bool loadBytes(Emitter& emitter, const std::string& bytes) {
    files_.replace("particles/test.emt", bytes);
    return emitter.load("particles/test.emt");
  }
  // Matches a substring, so a caller gives just the telling part of a line.
  bool logged(const std::string& part) {
    for (const std::string& line : takeLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(EmitterLoadTest, XmlValuesAreReadAndSizesTakenTimesAHundred) {
  putAtlas("sparks", 3);
  Emitter emitter;
  ASSERT_TRUE(loadXml(
      emitter,
      emitterXml(
          "width='0.5' height='0.25' depth='0.1' maxparticles='0x10' maxlifetime='2' "
          "maxspeed='1.5' startdirangle='0.3' startradiusfrom='0.1' startradiusto='0.2' "
          "startspeedfrom='0.05' startspeedto='0.1' widthscale='2' heightscale='0.5' flags='0x21' "
          "framesholder='sparks' frame='2'",
          "<controller type='1' gravity='30'/><controller type='8' peak='180'/>")));
  EXPECT_FLOAT_EQ(emitter.width, 50.0f);
  EXPECT_FLOAT_EQ(emitter.height, 25.0f);
  EXPECT_FLOAT_EQ(emitter.depth, 10.0f);
  EXPECT_EQ(emitter.maxParticles, 16u);
  EXPECT_FLOAT_EQ(emitter.maxLifetime, 2.0f);
  EXPECT_FLOAT_EQ(emitter.maxSpeed, 150.0f);
  EXPECT_FLOAT_EQ(emitter.startDirAngle, 0.3f);
  EXPECT_FLOAT_EQ(emitter.startRadiusFrom, 10.0f);
  EXPECT_FLOAT_EQ(emitter.startRadiusTo, 20.0f);
  EXPECT_FLOAT_EQ(emitter.startSpeedFrom, 5.0f);
  EXPECT_FLOAT_EQ(emitter.startSpeedTo, 10.0f);
  EXPECT_FLOAT_EQ(emitter.widthScale, 2.0f);
  EXPECT_FLOAT_EQ(emitter.heightScale, 0.5f);
  EXPECT_EQ(emitter.flags, 0x21u);
  ASSERT_NE(emitter.atlas, nullptr);
  EXPECT_EQ(emitter.atlas->imageCount, 3u);
  EXPECT_EQ(emitter.frame, 2u);
  // An assertion that stops the test, because the lines below dereference both controllers.
  ASSERT_EQ(emitter.getControllerCount(), 2u);
  EXPECT_EQ(emitter.getController(0)->kind, kControllerGravity);
  // The cast is unchecked; the kind compared just before is what says which class the controller
  // has.
  EXPECT_FLOAT_EQ(static_cast<ParticleControllerGravity*>(emitter.getController(0))->gravity,
                  30.0f);
  EXPECT_EQ(static_cast<ParticleControllerAlpha*>(emitter.findController(kControllerAlpha))->peak,
            180u);
  // An index past the last controller gives null instead of reading outside the list.
  EXPECT_EQ(emitter.getController(2), nullptr);
  // The interval is the lifetime divided by one more than the maximum: 2 s over 16 + 1.
  EXPECT_FLOAT_EQ(emitter.getEmitInterval(), 2.0f / 17.0f);
}

// The header helper supplies the sizes, speeds and lifetime; the arguments here set the controller
// count, frames holder, frame, maximum and flags. The count of 2 must agree with the records
// appended below.
TEST_F(EmitterLoadTest, BinaryValuesAreReadLikeTheXmlOnes) {
  putAtlas("sparks", 3);
  BinaryEmitter b = binaryHeader(2, "sparks", 1, 12, 0x20);
  // A binary record is a kind byte followed by that kind's fields, here the gravity as a float.
  b.u8(1).f32(30.0f);
  // The name takes a fixed 32 bytes whatever its length, so a reader can step over it without
  // looking for its end.
  b.u8(9).u32(12).text("spin", 32);
  Emitter emitter;
  ASSERT_TRUE(loadBytes(emitter, b.bytes));
  EXPECT_FLOAT_EQ(emitter.width, 50.0f);
  EXPECT_FLOAT_EQ(emitter.height, 25.0f);
  EXPECT_EQ(emitter.flags, 0x20u);
  EXPECT_FLOAT_EQ(emitter.maxLifetime, 2.0f);
  EXPECT_FLOAT_EQ(emitter.maxSpeed, 150.0f);
  EXPECT_FLOAT_EQ(emitter.startSpeedFrom, 10.0f);
  EXPECT_FLOAT_EQ(emitter.startSpeedTo, 20.0f);
  EXPECT_FLOAT_EQ(emitter.startRadiusFrom, 5.0f);
  EXPECT_FLOAT_EQ(emitter.startRadiusTo, 10.0f);
  EXPECT_FLOAT_EQ(emitter.startDirAngle, 0.3f);
  EXPECT_EQ(emitter.maxParticles, 12u);
  ASSERT_NE(emitter.atlas, nullptr);
  EXPECT_EQ(emitter.frame, 1u);
  ASSERT_EQ(emitter.getControllerCount(), 2u);
  auto* animator = static_cast<ParticleControllerAnimator*>(emitter.getController(1));
  EXPECT_EQ(animator->fps, 12u);
  EXPECT_STREQ(animator->getName(), "spin");
}

// Numbers the controllers through their period, so that a test can tell which ones were kept. With
// n = 17 the periods run from 0 to 16.
std::string controllers(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "<controller type='6' period='" + std::to_string(i) + "'/>";
  return out;
}

// One row of the table: the bytes of the file and what loading them must give. The label also
// names the row in the test output.
struct Malformed {
  const char* label;
  std::string bytes;
  // The expected result of load. A row may load and still expect a diagnostic, as when a value is
  // clamped.
  bool loads;
  std::string diagnostic;  // part of a logged line; empty when none is expected
  // Further checks on the emitter after the load; null makes an empty function, which the test
  // body skips.
  std::function<void(const Emitter&)> check;
};

// Longer than the animator's 32-byte name field, so cutting it there leaves no terminator in the
// file.
const std::string kForty(40, 'x');
// Takes up all 64 bytes of the frames holder field, so no terminator is left and 63 characters
// must survive.
const std::string kLongName(64, 'n');

// Strings holding the binary magic are built with an explicit length, since the first byte is zero
// and a plain C string would end there. A binary file that ends before a promised controller
// fails, but one that ends inside a controller record loads and keeps that controller's defaults
// for the rest.
std::vector<Malformed> malformedCases() {
  return {
      {"empty file", "", false, "failed to load file 'particles/test.emt'", nullptr},
      {"wrong magic", std::string("\0emx", 4) + std::string(200, '\0'), false,
       "is not a binary emitter file", nullptr},
      {"short header", binaryHeader(0).bytes.substr(0, 100), false, "cut short", nullptr},
      {"only the magic", std::string("\0emt", 4), false, "cut short", nullptr},
      {"binary unknown kind", binaryHeader(1).u8(11).f32(1).bytes, false,
       "unknown controller kind 11", nullptr},
      {"binary kind zero", binaryHeader(1).u8(0).bytes, false, "unknown controller kind 0",
       nullptr},
      {"binary ends before a controller", binaryHeader(2).u8(6).f32(2).bytes, false,
       "ends before controller 2 of 2", nullptr},
      {"short controller record keeps defaults", binaryHeader(1).u8(8).u32(10).u32(200).bytes, true,
       "",
       [](const Emitter& e) {
         // The record holds birth and peak only. Death stays 0 and both peak times stay 0.5.
         ASSERT_EQ(e.getControllerCount(), 1u);
         auto* a = static_cast<const ParticleControllerAlpha*>(e.getController(0));
         EXPECT_EQ(a->birth, 10u);
         EXPECT_EQ(a->peak, 200u);
         EXPECT_EQ(a->death, 0u);
         EXPECT_FLOAT_EQ(a->peakTime, 0.5f);
         EXPECT_FLOAT_EQ(a->peakDuration, 0.5f);
       }},
      {"short sizer keeps blink off", binaryHeader(1).u8(5).f32(1).f32(2).f32(3).u8(1).bytes, true,
       "",
       [](const Emitter& e) {
         // The lone byte after the three floats has the value 1, yet it must change neither
         // peakTime nor blink.
         auto* s = static_cast<const ParticleControllerSizer*>(e.getController(0));
         EXPECT_FLOAT_EQ(s->death, 3.0f);
         EXPECT_FLOAT_EQ(s->peakTime, 0.5f);
         EXPECT_FALSE(s->blink);
       }},
      {"animator name without terminator", binaryHeader(1).u8(9).u32(5).text(kForty, 32).bytes,
       true, "",
       [](const Emitter& e) {
         // One of the 32 bytes is kept for the terminator, so 31 characters remain.
         auto* a = static_cast<const ParticleControllerAnimator*>(e.getController(0));
         EXPECT_EQ(std::string(a->getName()), std::string(31, 'x'));
       }},
      {"frames holder without terminator", binaryHeader(0, kLongName).bytes, true,
       "'particles/" + std::string(63, 'n') + ".dds'",
       [](const Emitter& e) { EXPECT_EQ(e.atlas, nullptr); }},
      {"oversized maxparticles is clamped", binaryHeader(0, "", 0, 0xFFFFFFFFu).bytes, true,
       "clamped to 2048",
       [](const Emitter& e) {
         // The clamp has to come before the buffer is sized: 2048 particles take 12288 vertices,
         // six each.
         EXPECT_EQ(e.maxParticles, 2048u);
         EXPECT_EQ(e.vertexBuffer->format.vertexCount, 6u * 2048u);
       }},
      {"not xml", "<emitter", false, "failed to parse file 'particles/test.emt'", nullptr},
      {"no emitter element", "<effect/>", false, "no <emitter> node in file", nullptr},
      {"xml unknown kind", emitterXml("maxparticles='4'", "<controller type='12'/>"), false,
       "unknown controller kind 12", nullptr},
      {"xml missing kind", emitterXml("maxparticles='4'", "<controller gravity='3'/>"), false,
       "unknown controller kind 0", nullptr},
      {"seventeenth controller ignored", emitterXml("maxparticles='4'", controllers(17)), true,
       "file 'particles/test.emt' holds more than 16 controllers; 1 ignored",
       [](const Emitter& e) {
         // Sixteen are kept in file order, so the last one has period 15 and the one with period
         // 16 is dropped.
         ASSERT_EQ(e.getControllerCount(), 16u);
         EXPECT_FLOAT_EQ(static_cast<const ParticleControllerRotator*>(e.getController(15))->period,
                         15.0f);
       }},
      {"missing frames holder", emitterXml("maxparticles='4' framesholder='absent' frame='3'"),
       true, "can't find texture file: 'particles/absent.dds'",
       [](const Emitter& e) { EXPECT_EQ(e.atlas, nullptr); }},
      {"frame needs a frames holder", emitterXml("maxparticles='4' frame='3'"), true, "",
       [](const Emitter& e) { EXPECT_EQ(e.frame, 0u); }},
      {"bare 0x values", emitterXml("maxparticles='0x' flags='0xZZ'"), true, "",
       [](const Emitter& e) {
         // A prefix with no valid digits reads as 0. A maximum of 0 still counts as a successful
         // load, but no vertex buffer is made.
         EXPECT_EQ(e.maxParticles, 0u);
         EXPECT_EQ(e.flags, 0u);
         EXPECT_EQ(e.vertexBuffer, nullptr);
       }},
      {"hex values", emitterXml("maxparticles='0x1F' flags='0X240'"), true, "",
       [](const Emitter& e) {
         // The prefix is accepted in either case: 0x1F gives 31.
         EXPECT_EQ(e.maxParticles, 31u);
         EXPECT_EQ(e.flags, 0x240u);
       }},
      {"values past 32 bits", emitterXml("maxparticles='99999999999999'"), true, "clamped to 2048",
       [](const Emitter& e) { EXPECT_EQ(e.maxParticles, 2048u); }},
      {"missing attributes read as 0", emitterXml(""), true, "",
       [](const Emitter& e) {
         // A missing scale is 0, not 1, so a file that leaves it out gets particles without
         // extent.
         EXPECT_EQ(e.widthScale, 0.0f);
         EXPECT_EQ(e.maxLifetime, 0.0f);
       }},
      {"xml animator name cut to 31",
       emitterXml("", "<controller type='9' name='" + kForty + "'/>"), true, "",
       [](const Emitter& e) {
         // The XML name gets the same limit as the binary one.
         auto* a = static_cast<const ParticleControllerAnimator*>(e.getController(0));
         EXPECT_EQ(std::string(a->getName()), std::string(31, 'x'));
       }},
  };
}

class EmitterMalformedTable : public EmitterLoadTest,
                              public testing::WithParamInterface<Malformed> {};

// Runs once for each row, with a fresh fixture each time.
TEST_P(EmitterMalformedTable, LoadsOrFailsCleanly) {
  const Malformed& c = GetParam();
  OpenEmitter emitter;
  bool loaded = loadBytes(emitter, c.bytes);
  EXPECT_EQ(loaded, c.loads);
  // Holds for failed loads as well: an early return must still close the file it opened.
  EXPECT_EQ(files_.opened, files_.closed) << "a file stayed open";
  std::vector<std::string> lines = takeLines();
  if (!c.diagnostic.empty()) {
    bool found = false;
    for (const std::string& line : lines) found |= line.find(c.diagnostic) != std::string::npos;
    EXPECT_TRUE(found) << "no diagnostic with '" << c.diagnostic << "'";
  } else if (c.loads) {
    // A row that loads and names no diagnostic must log nothing at all. The message reads lines[0]
    // only when the expectation fails, and then there is at least one line.
    EXPECT_TRUE(lines.empty()) << lines[0];
  }
  // A failed load leaves nothing behind, even when part of the file was good. The row that ends
  // before controller 2 of 2 has already read its first controller, and the count must still be 0.
  if (!loaded) {
    EXPECT_EQ(emitter.maxParticles, 0u);
    EXPECT_EQ(emitter.vertexBuffer, nullptr);
    EXPECT_EQ(emitter.getControllerCount(), 0u);
    EXPECT_FALSE(emitter.hasPool());
  }
  if (c.check) c.check(emitter);
  // Switching on and stepping must also survive a failed load, a zero lifetime and a missing
  // buffer. There is nothing to compare here; getting through is the check.
  emitter.setActive(true);
  emitter.update(0.5f);
  emitter.update(0.5f);
}

INSTANTIATE_TEST_SUITE_P(Files, EmitterMalformedTable, testing::ValuesIn(malformedCases()),
                         video::test::ByLabel());

TEST_F(EmitterLoadTest, MissingFileFailsWithADiagnostic) {
  Emitter emitter;
  EXPECT_FALSE(emitter.load("particles/absent.emt"));
  EXPECT_TRUE(
      logged("kavrion::particlesystem::Emitter::load: failed to load file "
             "'particles/absent.emt'"));
}

// The second file asks for 10 particles before its unknown controller makes it fail, so neither
// that value nor anything from the first load may remain.
TEST_F(EmitterLoadTest, FailedReloadAfterAGoodLoadIsInert) {
  putAtlas("sparks", 2);
  OpenEmitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='10' maxlifetime='1' "
                                          "framesholder='sparks'",
                                          "<controller type='1'/>")));
  emitter.setActive(true);
  // The interval is 1/11 s, so half a second brings five particles to life.
  emitter.update(0.5f);
  ASSERT_GT(emitter.getLiveCount(), 0u);
  // Taken as a count beforehand, so that exactly one removal can be put down to the failed reload.
  size_t buffersBefore = driver_->matching("removeVertexBuffer").size();
  EXPECT_FALSE(loadXml(emitter, "<emitter maxparticles='10'><controller type='77'/></emitter>"));
  EXPECT_EQ(driver_->matching("removeVertexBuffer").size(), buffersBefore + 1);
  EXPECT_EQ(emitter.getLiveCount(), 0u);
  EXPECT_EQ(emitter.maxParticles, 0u);
  EXPECT_EQ(emitter.getEmitInterval(), 0.0f);
  EXPECT_EQ(emitter.atlas, nullptr);
  EXPECT_EQ(emitter.vertexBuffer, nullptr);
  // Emitting draws random numbers, so an unchanged seed shows that emit gave up before its first
  // draw.
  uint32_t seed = random::getSeed();
  emitter.setActive(true);
  emitter.update(0.5f);
  emitter.emit();
  EXPECT_EQ(emitter.getLiveCount(), 0u);
  EXPECT_EQ(random::getSeed(), seed) << "nothing was emitted";
}

// Two images allow the frames 0 and 1. Frame 5 falls back to 0 and the load still succeeds.
TEST_F(EmitterLoadTest, FrameOutsideTheAtlasStartsAtImageZero) {
  putAtlas("sparks", 2);
  Emitter emitter;
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='2' framesholder='sparks' frame='5'")));
  EXPECT_EQ(emitter.frame, 0u);
}

TEST_F(EmitterLoadTest, FramesHolderPathTurnsBackslashes) {
  putAtlas("fire/flames", 2);
  Emitter emitter;
  // The C++ escape leaves a single backslash in the XML, while the atlas was stored under a
  // forward slash.
  ASSERT_TRUE(loadXml(emitter, emitterXml("maxparticles='2' framesholder='fire\\flames'")));
  EXPECT_NE(emitter.atlas, nullptr);
}

}  // namespace
}  // namespace kavrion::particlesystem::test
