// The OpenGL 1.4 driver.
#include "kavrion/video/opengl/DriverOpenGL14.h"

#include <cstring>

#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLTables.h"

namespace kavrion::video {

// Adds blend operations and mirrored repeat to the 1.3 driver. The constructor only records the
// text of a missing extension. init fills glTables.blendOperations after the base setup, and
// setRenderState translates kBlendOperationState through that table, so init has to run first;
// other states go on to the 1.3 driver.
DriverOpenGL14::DriverOpenGL14() {
  require("GL_EXT_blend_minmax", nullptr, "Can't create OpenGL 1.4 driver. No support EXT_blend_minmax extension");
  require("GL_EXT_blend_subtract", nullptr,
          "Can't create OpenGL 1.4 driver. No support EXT_blend_subtract extension");
  require("GL_ARB_texture_mirrored_repeat", "GL_IBM_texture_mirrored_repeat",
          "Can't create OpenGL 1.4 driver. No support ARB_texture_mirrored_repeat extension");
}

bool DriverOpenGL14::init(const Settings& settings) {
  DriverOpenGL13::init(settings);
  static const GLenum kOperations[kBlendOperationCount] = {GL_FUNC_ADD_EXT, GL_FUNC_SUBTRACT_EXT,
                                                           GL_FUNC_REVERSE_SUBTRACT_EXT, GL_MIN_EXT,
                                                           GL_MAX_EXT};
  std::memcpy(glTables.blendOperations, kOperations, sizeof kOperations);
  return true;
}

void DriverOpenGL14::setRenderState(RenderState state, uint32_t value) {
  if (state != kBlendOperationState) {
    DriverOpenGL13::setRenderState(state, value);
    return;
  }
  // The entry point is null when the implementation lacks it, and the state is then dropped.
  if (gl.glBlendEquationEXT) {
    // A value outside the table takes entry 0, which init sets to GL_FUNC_ADD_EXT, the equation GL
    // starts with.
    gl.glBlendEquationEXT(glTables.blendOperations[value < kBlendOperationCount ? value : 0]);
  }
}

void DriverOpenGL14::initWrapModes() {
  DriverOpenGL13::initWrapModes();
  glTables.wrapModes[kAddressMirror] = GL_MIRRORED_REPEAT;
}

}  // namespace kavrion::video
