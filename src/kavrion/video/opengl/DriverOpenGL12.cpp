// The OpenGL 1.2 driver.
#include "kavrion/video/opengl/DriverOpenGL12.h"

#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLTables.h"
#include "kavrion/video/opengl/TextureOpenGL.h"

namespace kavrion::video {

// Checks the extensions this level relies on, then replaces the parts of the 1.1 driver that can
// do better with them: packed pixel formats, edge clamping and ranged indexed draws. A missing
// extension does not stop construction; require only leaves its text in lastError_. The init
// overrides write into the shared glTables, from which the translation functions later read.
DriverOpenGL12::DriverOpenGL12() {
  require("GL_EXT_bgra", nullptr, "Can't create OpenGL 1.2 driver. No support EXT_bgra extension");
  require("GL_EXT_packed_pixels", "APPLE_packed_pixels",
          "Can't create OpenGL 1.2 driver. No support EXT_packed_pixels extension");
  require("GL_EXT_separate_specular_color", nullptr,
          "Can't create OpenGL 1.2 driver. No support EXT_separate_specular_color extension");
  require("GL_SGIS_texture_edge_clamp", "GL_EXT_texture_edge_clamp",
          "Can't create OpenGL 1.2 driver. No support SGIS_texture_edge_clamp extension");
  require("GL_EXT_draw_range_elements", nullptr,
          "Can't create OpenGL 1.2 driver. No support EXT_draw_range_elements extension");
}

void DriverOpenGL12::require(const char* name, const char* alternative, const char* message) {
  if (hasGLExtension(name) || (alternative && hasGLExtension(alternative))) return;
  // Overwrites an earlier text, and a later extension that is present does not clear it.
  lastError_ = message;
}

void DriverOpenGL12::applyDefaults12() {
  applyBaseDefaults();
  gl.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
}

void DriverOpenGL12::applyDefaultStates() { applyDefaults12(); }

void DriverOpenGL12::initWrapModes() {
  DriverOpenGL11::initWrapModes();
  // Set after the base call so that this entry wins over the 1.1 value.
  glTables.wrapModes[kAddressClamp] = GL_CLAMP_TO_EDGE;
}

void DriverOpenGL12::initFormats() { fillFormats12(); }

TextureOpenGL* DriverOpenGL12::createTexture(Texture* texture) {
  return prepareTexture(new TextureOpenGL12(texture));
}

void DriverOpenGL12::drawIndexedRange(PrimitiveType type, uint32_t minIndex, uint32_t lowest,
                                      uint32_t highest, const uint16_t* indices, uint32_t n) {
  const VertexFormat& f = vertexBuffer_->format;
  if (needsImmediate(f.flags) || !gl.glDrawRangeElementsEXT) {
    DriverOpenGL11::drawIndexedRange(type, minIndex, lowest, highest, indices, n);
    return;
  }
  // Moving the array start by minIndex vertices makes index 0 mean vertex minIndex: with minIndex
  // 100 and a stride of 24 the arrays begin 2400 bytes into the data. The bounds lowest and
  // highest go to GL unchanged, so they have to count from that shifted start, as the indices do.
  setClientArrays(vertexBuffer_->data + static_cast<size_t>(minIndex) * f.stride, f.flags, f.offsets,
                  f.stride);
  gl.glDrawRangeElementsEXT(glPrimitiveType(type), lowest, highest, static_cast<GLsizei>(n),
                            GL_UNSIGNED_SHORT, indices);
  clearClientArrays(f.flags);
}

}  // namespace kavrion::video
