// The OpenGL factory on the real context, one rung per process: the rung chosen,
// its capabilities and tables, and the Direct3D tests' reference scene read back
// with the same pixels.
#include <string>
#include <vector>

#include "OpenGLFixture.h"
#include "kavrion/core/Log.h"
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/opengl/DriverOpenGL14.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLTables.h"

namespace kavrion::video::test {
namespace {

std::vector<std::string> g_log;
void keepLine(const char* line) { g_log.emplace_back(line); }

int rungOf(IDriver* driver) {
  if (dynamic_cast<DriverOpenGL14*>(driver)) return 14;
  if (dynamic_cast<DriverOpenGL13*>(driver)) return 13;
  if (dynamic_cast<DriverOpenGL12*>(driver)) return 12;
  if (dynamic_cast<DriverOpenGL11*>(driver)) return 11;
  return 0;
}

bool logged(const std::string& part) {
  for (const std::string& line : g_log) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

IDriver* makeStub(const Settings&) { return createDriverStub(); }

TEST_F(OpenGLTest, FactoryChoosesTheRungWithItsCaps) {
  setLogHook(keepLine);
  const DriverCandidate candidates[] = {{"opengl", createOpenGLDriver}, {"stub", makeStub}};
  setDriverCandidates(candidates, 2);
  bool started = initDriver(settings_);
  setDriverCandidates(nullptr, 0);
  setLogHook(nullptr);
  ASSERT_TRUE(started);
  const GLubyte* version = gl.glGetString ? gl.glGetString(GL_VERSION) : nullptr;
  ASSERT_EQ(rungOf(getDriver()), rung_) << (version ? reinterpret_cast<const char*>(version) : "");
  if (rung_ == 0) {
    // 1.0: no driver, the context released, the next candidate chosen.
    EXPECT_NE(dynamic_cast<DriverStub*>(getDriver()), nullptr);
    EXPECT_FALSE(logged("driver create error"));
    EXPECT_FALSE(hasGLExtension("GL_EXT_bgra"));
    return;
  }
  EXPECT_EQ(logged("support OpenGL extensions: "), rung_ >= 12);
  // 1.3 without s3tc: the 1.3 line names the extension it lacks.
  EXPECT_EQ(logged("video opengl 1.3 driver create error: Can't create OpenGL 1.3 driver. No support "
                   "EXT_texture_compression_s3tc extension"),
            rung_ == 12);
  const Caps& caps = getCaps();
  EXPECT_EQ(caps.textureStages, rung_ >= 13 ? 4u : 1u);
  // 1.1 never reads the extension list, so it cannot know of non-power-of-two textures.
  EXPECT_EQ(caps.powerOfTwoOnly != 0, rung_ == 11);
  EXPECT_FALSE(caps.squareOnly);
  EXPECT_GE(caps.maxTextureWidth, 4096u);
  EXPECT_EQ(caps.maxTextureWidth, caps.maxTextureHeight);
  EXPECT_EQ(caps.texelOffsetX, 0.0f);
  EXPECT_EQ(caps.texelOffsetY, 0.0f);
  EXPECT_EQ(caps.vertexShaderVersion, 0u);
  EXPECT_EQ(caps.pixelShaderVersion, 0u);
  EXPECT_EQ(caps.maxLights, 0u);
  EXPECT_GE(caps.maxPointSize, 1.0f);
  // The substitutes: what each rung's format table stores itself.
  std::vector<uint32_t> substitutes(kPixelFormatCount, kFormatA8R8G8B8);
  substitutes[kFormatX8R8G8B8] = kFormatX8R8G8B8;
  substitutes[kFormatA8] = kFormatA8;
  if (rung_ >= 12) substitutes[kFormatA4R4G4B4] = kFormatA4R4G4B4, substitutes[kFormatR5G6B5] = kFormatR5G6B5;
  if (rung_ >= 13) substitutes[kFormatS3TC1] = kFormatS3TC1, substitutes[kFormatS3TC5] = kFormatS3TC5;
  EXPECT_EQ(std::vector<uint32_t>(caps.formatSubstitute, caps.formatSubstitute + kPixelFormatCount),
            substitutes);
  // Without the extension list (1.1) the wrap table falls back to repeat and clamp.
  std::vector<GLint> wrap(glTables.wrapModes, glTables.wrapModes + kAddressModeCount);
  if (rung_ == 11) {
    EXPECT_EQ(wrap, (std::vector<GLint>{GL_REPEAT, GL_REPEAT, GL_CLAMP, GL_CLAMP, GL_CLAMP}));
  } else {
    EXPECT_EQ(std::vector<GLint>(wrap.begin(), wrap.begin() + 4),
              (std::vector<GLint>{GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER}));
  }
}

TEST_F(OpenGLTest, ReferenceSceneMatchesDirect3DAcrossAResize) {
  ASSERT_TRUE(startOpenGL());
  ASSERT_EQ(rungOf(getDriver()), rung_);
  ReferenceScene scene;
  ASSERT_TRUE(scene.add());
  EXPECT_FALSE(scene.texture->needsUpload);
  expectSceneAt(scene, 320, 240,
                std::string(ORVU_TEST_BINARY_DIR) + "/scene-opengl-" + std::to_string(rung_) + ".png");
  expectSceneAt(scene, 200, 150);
  expectSceneAt(scene, 320, 240);
}

}  // namespace
}  // namespace kavrion::video::test
