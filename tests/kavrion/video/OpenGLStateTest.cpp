// OpenGL render states through the facade, read back from GL's own state, per rung.
#include <string>
#include <vector>

#include "OpenGLFixture.h"

namespace kavrion::video::test {
namespace {

// Sets render states through the facade and reads the result back from GL itself, so the tests
// check what GL holds and not what the driver remembers. The fixture starts the driver for this
// process's rung before each test, and the expected values change with the rung only for the blend
// equation. Where the number of calls matters too, the recording slots are put in for a single
// state change and taken out again.
GLint integer(GLenum name) {
  GLint value = 0;
  gl.glGetIntegerv(name, &value);
  return value;
}

bool enabled(GLenum capability) { return gl.glIsEnabled(capability) == GL_TRUE; }

class OpenGLStateTest : public OpenGLTest {
 protected:
  void SetUp() override {
    OpenGLTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test calls GL without a
    // started driver.
    ASSERT_TRUE(startOpenGL());
  }
};

TEST_F(OpenGLStateTest, CullModesNameTheFacesCulled) {
  const struct {
    uint32_t mode;
    // Culling one winding makes the opposite one the front face. With culling off the front face
    // has no effect, so its entry is a filler and is not compared.
    bool culling;
    GLint frontFace;
  } cases[] = {{kCullClockwise, true, GL_CCW}, {kCullCounterClockwise, true, GL_CW}, {kCullNone, false, 0}};
  for (const auto& c : cases) {
    setRenderState(kCullModeState, c.mode);
    EXPECT_EQ(enabled(GL_CULL_FACE), c.culling) << c.mode;
    if (c.culling) {
      EXPECT_EQ(integer(GL_FRONT_FACE), c.frontFace) << c.mode;
    }
  }
}

TEST_F(OpenGLStateTest, OneBlendFactorSendsBoth) {
  // Set before recording starts, so the one recorded call shows that changing the source factor
  // sends the remembered destination again. 302 and 303 are the hexadecimal values of the two
  // factors read back below.
  setRenderState(kDestinationBlend, kBlendInverseSourceAlpha);
  recordGLCalls();
  setRenderState(kSourceBlend, kBlendSourceAlpha);
  EXPECT_EQ(g_glCalls, std::vector<std::string>{"glBlendFunc 302 303"});
  gl = saved_;
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(OpenGLStateTest, ClipPlanesAreACount) {
  GLint planes = integer(GL_MAX_CLIP_PLANES);
  ASSERT_GE(planes, 6);
  // As a count, 2 enables planes 0 and 1; as a bit mask it would enable plane 1 alone. A count
  // above the number of planes enables all of them.
  setRenderState(kClipPlanes, 2);
  for (GLint i = 0; i < planes; ++i) EXPECT_EQ(enabled(GL_CLIP_PLANE0 + i), i < 2) << i;
  setRenderState(kClipPlanes, 0x7FFFFFFF);
  for (GLint i = 0; i < planes; ++i) EXPECT_TRUE(enabled(GL_CLIP_PLANE0 + i)) << i;
}

// The blend equation exists from 1.4 only; below it the state changes nothing.
TEST_F(OpenGLStateTest, BlendOperationOnlyFromOnePointFour) {
  setRenderState(kBlendOperationState, kBlendOpReverseSubtract);
  // Addition is GL's initial equation, so below 1.4 both reads must still find it.
  EXPECT_EQ(integer(GL_BLEND_EQUATION_EXT), rung_ == 14 ? GL_FUNC_REVERSE_SUBTRACT_EXT : GL_FUNC_ADD_EXT);
  setRenderState(kBlendOperationState, kBlendOpMaximum);
  EXPECT_EQ(integer(GL_BLEND_EQUATION_EXT), rung_ == 14 ? GL_MAX_EXT : GL_FUNC_ADD_EXT);
}

TEST_F(OpenGLStateTest, AlphaTestViewportAndColourMask) {
  setRenderState(kAlphaReference, 128);
  setRenderState(kAlphaCompare, kCompareGreater);
  EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
  GLfloat reference = 0;
  gl.glGetFloatv(GL_ALPHA_TEST_REF, &reference);
  // The reference is given in 0 to 255 and GL holds it as a fraction: 128 becomes about 0.502.
  EXPECT_NEAR(reference, 128.0f / 255.0f, 1e-3f);
  setRenderState(kAlphaReference, 400);  // beyond 255: the reference stays at 1
  gl.glGetFloatv(GL_ALPHA_TEST_REF, &reference);
  EXPECT_EQ(reference, 1.0f);

  // Rows count from the bottom in GL: the 320 x 240 screen flips the rectangle.
  setViewport(Rectangle{10, 20, 110, 70});
  GLint viewport[4] = {};
  gl.glGetIntegerv(GL_VIEWPORT, viewport);
  // The bottom edge at 70 gives y = 240 - 70 = 170; the size is 110 - 10 = 100 by 70 - 20 = 50.
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 170, 100, 50}));

  setRenderState(kColourWriteMask, 1 | 4);
  GLint bits[4] = {};
  gl.glGetIntegerv(GL_COLOR_WRITEMASK, bits);
  // GL returns the mask as red, green, blue, alpha, so bit 1 is red and bit 4 is blue.
  EXPECT_EQ(std::vector<GLint>(bits, bits + 4), (std::vector<GLint>{1, 0, 1, 0}));
}

}  // namespace
}  // namespace kavrion::video::test
