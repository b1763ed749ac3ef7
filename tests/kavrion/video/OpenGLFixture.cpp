// The per-rung OpenGL fixture and the recording GL slots.
#include "OpenGLFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavrion/video/OpenGLDriverFactory.h"
#include "kavrion/video/opengl/GLContext.h"

namespace kavrion::video::test {

// Runs the OpenGL tests on a real context and can record the GL calls they cause. recordGLCalls
// copies the function table and puts recorders into some slots; a recorder appends one line of
// text here and then forwards to the copy, so GL's state still changes as usual. A test ends
// recording by assigning saved_ back to gl, and TearDown does the same for a test that stopped
// early. The rung to expect is worked out from the process environment.
std::vector<std::string> g_glCalls;

namespace {

// Must hold the real functions. Recording again before gl is restored would copy the recorders
// here, and each would then call itself without end.
GLFunctions g_real;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

void APIENTRY recordBindTexture(GLenum target, GLuint name) {
  g_glCalls.push_back("glBindTexture " + std::to_string(name));
  g_real.glBindTexture(target, name);
}

void APIENTRY recordTexParameteri(GLenum target, GLenum name, GLint value) {
  g_glCalls.push_back("glTexParameteri " + hex(name) + " " + hex(static_cast<uint32_t>(value)));
  g_real.glTexParameteri(target, name, value);
}

void APIENTRY recordColor4ubv(const GLubyte* rgba) {
  g_glCalls.push_back("glColor4ubv " + hex(rgba[0]) + " " + hex(rgba[1]) + " " + hex(rgba[2]) + " " +
                      hex(rgba[3]));
  g_real.glColor4ubv(rgba);
}

void APIENTRY recordBlendFunc(GLenum source, GLenum destination) {
  g_glCalls.push_back("glBlendFunc " + hex(source) + " " + hex(destination));
  g_real.glBlendFunc(source, destination);
}

void APIENTRY recordTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width,
                               GLsizei height, GLint border, GLenum format, GLenum type,
                               const void* pixels) {
  std::string line = "glTexImage2D " + std::to_string(level) + " " + std::to_string(width) + "x" +
                     std::to_string(height);
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  // Null pixels leave only the level and size in the line. Otherwise four bytes are read, so the
  // image must hold at least that many; a 1 x 1 image of 32 bits has exactly four.
  for (int i = 0; bytes && i < 4; ++i) line += " " + std::to_string(bytes[i]);
  g_glCalls.push_back(line);
  g_real.glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}

void APIENTRY recordCompressedTexImage2D(GLenum target, GLint level, GLenum internal,
                                         GLsizei width, GLsizei height, GLint border,
                                         GLsizei size, const void* data) {
  g_glCalls.push_back("glCompressedTexImage2DARB " + std::to_string(level) + " " +
                      std::to_string(width) + "x" + std::to_string(height) + " " +
                      std::to_string(size));
  g_real.glCompressedTexImage2DARB(target, level, internal, width, height, border, size, data);
}

void APIENTRY recordActiveTexture(GLenum unit) {
  // Logged as an index from 0, so GL_TEXTURE1_ARB appears as 1.
  g_glCalls.push_back("glActiveTextureARB " + std::to_string(unit - GL_TEXTURE0_ARB));
  g_real.glActiveTextureARB(unit);
}

}  // namespace

int expectedRung() {
  const char* version = std::getenv("MESA_GL_VERSION_OVERRIDE");
  const char* extensions = std::getenv("MESA_EXTENSION_OVERRIDE");
  bool noS3tc = extensions && std::strstr(extensions, "-GL_EXT_texture_compression_s3tc");
  // Without a version override 4.5 is assumed, which leads to rung 14. An override of 1.3 gives
  // 13, or 12 when the s3tc extension is switched off as well.
  uint16_t v = version ? parseGLVersion(version) : 0x0405;
  if (v >= 0x0104) return 14;
  if (v == 0x0103) return noS3tc ? 12 : 13;
  if (v == 0x0102) return 12;
  return v == 0x0101 ? 11 : 0;
}

void recordGLCalls() {
  g_real = gl;
  g_glCalls.clear();
  gl.glBindTexture = recordBindTexture;
  gl.glTexParameteri = recordTexParameteri;
  gl.glColor4ubv = recordColor4ubv;
  gl.glBlendFunc = recordBlendFunc;
  gl.glTexImage2D = recordTexImage2D;
  // An optional slot that is null stays null, so code that tests the slot for presence sees the
  // same answer while recording.
  if (gl.glCompressedTexImage2DARB) gl.glCompressedTexImage2DARB = recordCompressedTexImage2D;
  if (gl.glActiveTextureARB) gl.glActiveTextureARB = recordActiveTexture;
}

void OpenGLTest::SetUp() {
  D3D9Test::SetUp();
  rung_ = expectedRung();
  saved_ = gl;
}

void OpenGLTest::TearDown() {
  // The base goes first: GL calls made during its teardown still pass through the current slots,
  // and any lines they record are cleared at the end.
  D3D9Test::TearDown();
  gl = saved_;
  g_glCalls.clear();
}

bool OpenGLTest::startOpenGL() {
  bool started = startWith(createOpenGLDriver(settings_));
  saved_ = gl;  // the slots bound by the first context
  return started;
}

}  // namespace kavrion::video::test
