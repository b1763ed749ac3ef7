// The OpenGL rung choice without a device: version texts and extension strings
// stand in for the context, so every step down the ladder, its log lines and the
// contexts it makes show without OpenGL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/opengl/DriverOpenGL14.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/OpenGLDriverChoice.h"

namespace kavrion::video {
namespace {

using Lines = std::vector<std::string>;

// Every extension the ladder asks, in no particular order.
const char* const kLadder[] = {
    "GL_EXT_bgra", "GL_EXT_packed_pixels", "GL_EXT_separate_specular_color",
    "GL_SGIS_texture_edge_clamp", "GL_EXT_draw_range_elements", "GL_ARB_texture_compression",
    "GL_ARB_multitexture", "GL_ARB_texture_env_add", "GL_ARB_texture_env_combine",
    "GL_ARB_texture_border_clamp", "GL_EXT_texture_compression_s3tc", "GL_EXT_blend_minmax",
    "GL_EXT_blend_subtract", "GL_ARB_texture_mirrored_repeat"};

// Scripts what the pretend context answers and counts how it is used. The defaults describe a
// context that can be created but has no version text and no extensions; assigning a new Fake also
// sets the three counters back to zero.
struct Fake {
  const char* version = nullptr;
  std::string extensions;
  bool createFails = false;
  int contexts = 0;
  int releases = 0;
  int extensionReads = 0;
};
// The hooks are plain functions without a user pointer, so the script and the captured log have to
// be globals, reset in SetUp and again for each table case.
Fake g_fake;
Lines g_log;

bool fakeCreate(const Settings&) {
  // Counted before the answer, so a failed creation counts as a context too.
  ++g_fake.contexts;
  return !g_fake.createFails;
}
void fakeRelease() { ++g_fake.releases; }
const char* fakeVersion() { return g_fake.version; }
const char* fakeExtensions() {
  ++g_fake.extensionReads;
  // The pointer leads into the fake's own string and stays valid only until that string changes,
  // so a test sets the extensions before it starts a choice.
  return g_fake.extensions.c_str();
}
const GLContextHooks kHooks = {fakeCreate, fakeRelease, fakeVersion, fakeExtensions};

void keep(const char* line) { g_log.emplace_back(line); }

// The ladder's list with some names taken out and others put in.
std::string extensionsWithout(const std::vector<std::string>& out, const std::string& extra = "") {
  std::string list;
  for (const char* name : kLadder) {
    bool dropped = false;
    for (const std::string& o : out) dropped = dropped || o == name;
    // Each kept name ends with a space, so the extra text starts a new name and is itself ended by
    // the end of the string.
    if (!dropped) list += std::string(name) + " ";
  }
  return list + extra;
}

// Asks for the highest rung first, so that a driver class derived from a lower rung's class is
// reported at its own rung. What remains is 11, the pointer's own type; null gives 0.
int rungOf(DriverOpenGL11* driver) {
  if (!driver) return 0;
  if (dynamic_cast<DriverOpenGL14*>(driver)) return 14;
  if (dynamic_cast<DriverOpenGL13*>(driver)) return 13;
  if (dynamic_cast<DriverOpenGL12*>(driver)) return 12;
  return 11;
}

class OpenGLChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = Fake();
    g_log.clear();
    setGLContextHooks(&kHooks);
    setLogHook(keep);
  }
  void TearDown() override {
    setLogHook(nullptr);
    setGLContextHooks(nullptr);
  }
  // The "driver create error" lines, without the reporting function's name.
  static Lines errorLines() {
    Lines out;
    for (const std::string& line : g_log) {
      size_t at = line.find("video opengl");
      if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
  }
  static int extensionLogLines() {
    int n = 0;
    // The comparison adds 1 for a line that contains the text and 0 for another.
    for (const std::string& line : g_log) n += line.find("support OpenGL extensions: ") != std::string::npos;
    return n;
  }
};

std::string error14(const char* name) {
  return std::string("video opengl 1.4 driver create error: Can't create OpenGL 1.4 driver. No support ") +
         name + " extension";
}
// The first number in the line is the rung being tried, the second the driver whose check failed.
// They differ when an attempt at 1.4 fails on an extension that 1.3 already needs.
std::string error13(const char* name, const char* rung = "1.3") {
  return std::string("video opengl ") + rung +
         " driver create error: Can't create OpenGL 1.3 driver. No support " + name + " extension";
}
std::string error12(const char* name) {
  return std::string("video opengl 1.2 driver create error: Can't create OpenGL 1.2 driver. No support ") +
         name + " extension";
}

// Each failed rung costs one context and one error line, then the next lower rung is tried with a
// new context. For 1.4 without blend minmax and multitexture: the 1.4 attempt logs
// EXT_blend_minmax, the 1.3 attempt logs ARB_multitexture, and 1.2 succeeds. That makes three
// contexts, two of them released before the choice returns and the third when the driver is
// deleted.
TEST_F(OpenGLChoiceTest, VersionAndExtensionsChooseTheRung) {
  struct Case {
    const char* what;
    const char* version;
    std::string extensions;
    int rung;
    Lines errors;
    int contexts;
  } cases[] = {
      {"1.4 with everything", "1.4.0", extensionsWithout({}), 14, {}, 1},
      {"2.1 with a vendor word", "2.1 Vendor", extensionsWithout({}), 14, {}, 1},
      {"1.5 allows 1.4", "1.5.0", extensionsWithout({}), 14, {}, 1},
      {"1.3 with everything", "1.3", extensionsWithout({}), 13, {}, 1},
      {"1.4 without blend minmax", "1.4.0", extensionsWithout({"GL_EXT_blend_minmax"}), 13,
       {error14("EXT_blend_minmax")}, 2},
      {"1.4 without blend subtract", "1.4.0", extensionsWithout({"GL_EXT_blend_subtract"}), 13,
       {error14("EXT_blend_subtract")}, 2},
      {"1.4 without mirrored repeat", "1.4.0", extensionsWithout({"GL_ARB_texture_mirrored_repeat"}),
       13, {error14("ARB_texture_mirrored_repeat")}, 2},
      {"1.4 with the IBM mirrored repeat", "1.4.0",
       extensionsWithout({"GL_ARB_texture_mirrored_repeat"}, "GL_IBM_texture_mirrored_repeat"), 14, {}, 1},
      {"1.4 missing a 1.4 and a 1.3 extension: the 1.4 line names the last checked",
       "1.4.0", extensionsWithout({"GL_EXT_blend_minmax", "GL_ARB_multitexture"}), 12,
       {error14("EXT_blend_minmax"), error13("ARB_multitexture")}, 3},
      {"1.4 without s3tc falls two rungs", "1.4.0",
       extensionsWithout({"GL_EXT_texture_compression_s3tc"}), 12,
       {"video opengl 1.4 driver create error: Can't create OpenGL 1.3 driver. No support "
        "EXT_texture_compression_s3tc extension",
        error13("EXT_texture_compression_s3tc")},
       3},
      {"1.3 without s3tc", "1.3.0", extensionsWithout({"GL_EXT_texture_compression_s3tc"}), 12,
       {error13("EXT_texture_compression_s3tc")}, 2},
      {"1.2 with everything", "1.2", extensionsWithout({}), 12, {}, 1},
      {"1.2 with the alternatives", "1.2",
       extensionsWithout({"GL_EXT_packed_pixels", "GL_SGIS_texture_edge_clamp"},
                         "APPLE_packed_pixels GL_EXT_texture_edge_clamp"),
       12, {}, 1},
      {"1.2 missing two: the last checked is named", "1.2",
       extensionsWithout({"GL_EXT_bgra", "GL_EXT_draw_range_elements"}), 11,
       {error12("EXT_draw_range_elements")}, 2},
      {"a longer name is not the extension", "1.2",
       extensionsWithout({"GL_EXT_bgra"}, "GL_EXT_bgra2"), 11, {error12("EXT_bgra")}, 2},
      {"the extension after a longer name", "1.2",
       "GL_EXT_bgra2 " + extensionsWithout({}), 12, {}, 1},
      {"1.1 reads no extensions", "1.1", extensionsWithout({}), 11, {}, 1},
      {"1.0 has no driver", "1.0", extensionsWithout({}), 0, {}, 1},
      {"no version text", nullptr, extensionsWithout({}), 0, {}, 1},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Each extension that 1.3 requires is taken out alone, so no other missing name can hide a check
  // that is not made. The driver must fall to 1.2 with a second context.
  for (const char* missing : {"GL_ARB_texture_compression", "GL_ARB_multitexture", "GL_ARB_texture_env_add",
                              "GL_ARB_texture_env_combine", "GL_ARB_texture_border_clamp"}) {
    // The log gives names without the "GL_" prefix, hence the step of three characters.
    all.push_back({missing, "1.3", extensionsWithout({missing}), 12, {error13(missing + 3)}, 2});
  }
  for (const char* missing : {"GL_EXT_bgra", "GL_EXT_packed_pixels", "GL_EXT_separate_specular_color",
                              "GL_SGIS_texture_edge_clamp", "GL_EXT_draw_range_elements"}) {
    all.push_back({missing, "1.2", extensionsWithout({missing}), 11, {error12(missing + 3)}, 2});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    // Starting from a fresh fake brings the counters to zero, so the numbers below belong to this
    // case alone.
    g_fake = Fake();
    g_fake.version = c.version;
    g_fake.extensions = c.extensions;
    g_log.clear();
    DriverOpenGL11* driver = chooseOpenGLDriver(Settings());
    EXPECT_EQ(rungOf(driver), c.rung);
    if (driver) {
      // A lower rung must not carry over the error of the rung that failed before it.
      EXPECT_EQ(driver->getLastError(), nullptr);
    }
    EXPECT_EQ(errorLines(), c.errors);
    EXPECT_EQ(g_fake.contexts, c.contexts);
    // The major version is in the high byte and the minor in the low byte, so versions compare as
    // plain numbers; a null text parses to 0. Reading depends on the context's version and not on
    // the rung chosen: a 1.2 context that falls to the 1.1 driver reads the list twice, once per
    // context, while a 1.1 context reads nothing.
    bool readsExtensions = parseGLVersion(c.version) >= 0x0102;
    EXPECT_EQ(extensionLogLines(), readsExtensions ? c.contexts : 0);
    EXPECT_EQ(g_fake.extensionReads, readsExtensions ? c.contexts : 0);
    // Every context made but the one the driver keeps is released.
    EXPECT_EQ(g_fake.releases, c.contexts - (driver ? 1 : 0));
    delete driver;
    // Deleting the driver gives back the last context. Without a driver the delete does nothing,
    // and all contexts were already released above.
    EXPECT_EQ(g_fake.releases, c.contexts);
  }
}

TEST_F(OpenGLChoiceTest, AFailedContextIsReleasedAndLogged) {
  g_fake.createFails = true;
  // The version alone would allow the 1.4 rung, so the null result can come only from the failed
  // creation. The single log line shows that no lower rung reports an error afterwards.
  g_fake.version = "1.4.0";
  EXPECT_EQ(chooseOpenGLDriver(Settings()), nullptr);
  EXPECT_EQ(g_fake.releases, 1);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_NE(g_log[0].find("OpenGL create context error - "), std::string::npos);
}

// Version 1.0: the opengl candidate answers null without a line, and the factory
// goes on to the next candidate.
TEST_F(OpenGLChoiceTest, BelowOnePointOneTheNextCandidateIsChosen) {
  g_fake.version = "1.0";
  const DriverCandidate candidates[] = {
      {"opengl", createOpenGLDriver},
      {"stub", [](const Settings&) -> IDriver* { return createDriverStub(); }}};
  IDriver* driver = createDriverFrom(candidates, 2, Settings());
  EXPECT_NE(dynamic_cast<DriverStub*>(driver), nullptr);
  EXPECT_TRUE(g_log.empty());
  // The context made to learn the version is already released when the factory returns the stub.
  EXPECT_EQ(g_fake.releases, 1);
  delete driver;
}

TEST_F(OpenGLChoiceTest, VersionTexts) {
  // Only the leading major and minor numbers count. A missing minor is 0, so "3" gives 0x0300, and
  // the Mesa numbers later in a text are ignored. Each part keeps its low eight bits: 258 is
  // 0x102, so "258.1" gives 0x0201.
  const struct {
    const char* text;
    uint16_t version;
  } cases[] = {{"1.4.0", 0x0104},      {"2.1 Vendor", 0x0201}, {"1.5.0", 0x0105},
               {"1.0", 0x0100},        {nullptr, 0},           {"", 0},
               {"3", 0x0300},          {"4.5 (Compatibility Profile) Mesa 22.3.6", 0x0405},
               {"1.2 - build 7", 0x0102}, {"258.1", 0x0201}};
  for (const auto& c : cases) {
    EXPECT_EQ(parseGLVersion(c.text), c.version) << (c.text ? c.text : "null");
    g_fake.version = c.text;
    // The same text is read once more through the version hook; no context has to be created for
    // it.
    EXPECT_EQ(getGLVersion(), c.version) << (c.text ? c.text : "null");
  }
}

// A match must end at a space or at the end of the string but may begin inside a name. For
// GL_EXT_texture the first hit lies in GL_EXT_texture3D and is followed by "3", so the search has
// to go on to the second name instead of giving up.
TEST_F(OpenGLChoiceTest, ExtensionNames) {
  const char* list = "GL_EXT_texture3D GL_EXT_texture GL_ARB_multitexture_x GL_EXT_texture_env_add";
  const struct {
    const char* extensions;
    const char* name;
    bool found;
  } cases[] = {
      {list, "GL_EXT_texture", true},            // after a longer name that it begins
      {list, "GL_EXT_texture3D", true},          // the first
      {list, "GL_EXT_texture_env_add", true},    // the last, ended by the string's end
      {list, "EXT_texture_env_add", true},       // the tail of a name counts
      {list, "GL_ARB_multitexture", false},      // only as the beginning of another
      {list, "GL_ARB_vertex_program", false},
      {list, "", false},
      {list, nullptr, false},
      {nullptr, "GL_EXT_texture", false},
      {"", "GL_EXT_texture", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findGLExtension(c.extensions, c.name), c.found) << (c.name ? c.name : "null");
  }
  // No string read yet, then read, then forgotten with the context.
  EXPECT_FALSE(hasGLExtension("GL_EXT_texture"));
  g_fake.extensions = list;
  loadGLExtensions();
  EXPECT_TRUE(hasGLExtension("GL_EXT_texture"));
  // The fake would still hand out the list, so the false below shows that the stored string was
  // dropped with the context.
  releaseGLContext();
  EXPECT_FALSE(hasGLExtension("GL_EXT_texture"));
}

}  // namespace
}  // namespace kavrion::video
