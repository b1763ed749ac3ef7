// Run-time binding of opengl32.dll. Some implementations answer wglGetProcAddress
// with the small values 1, 2, 3 or with -1 instead of null for a name they lack.
#include "kavrion/video/opengl/GLFunctions.h"

#include <cstdint>

#include "kavrion/core/Log.h"
#include "kavrion/os/DynamicLibrary.h"

namespace kavrion::video {

// Fills this table in two steps. bindGLCoreFunctions takes the core functions from the library's
// exports and has to succeed first, because the extension lookup itself calls
// gl.wglGetProcAddress. bindGLExtensionFunctions then needs a current context.
GLFunctions gl;

namespace {

os::DynamicLibrary& library() {
  // Loaded at first use and kept until the program ends, since the pointers in gl lead into the
  // library.
  static os::DynamicLibrary opengl32("opengl32.dll");
  return opengl32;
}

bool usable(void* address) {
  auto value = reinterpret_cast<intptr_t>(address);
  return value != 0 && value != 1 && value != 2 && value != 3 && value != -1;
}

void* extensionFunction(const char* name) {
  void* address = reinterpret_cast<void*>(gl.wglGetProcAddress(name));
  if (usable(address)) return address;
  address = library().function(name);
  return usable(address) ? address : nullptr;
}

template <typename F>
void bindExtension(F& slot, const char* name) {
  slot = reinterpret_cast<F>(extensionFunction(name));
}

}  // namespace

bool bindGLCoreFunctions() {
  static bool bound = false;
  // Only full success is remembered. After a failure the next call binds again from the first
  // name.
  if (bound) return true;
  if (!library().isLoaded()) {
    kavrion::log("%s: opengl32.dll cannot be loaded", "kavrion::video::bindGLCoreFunctions");
    return false;
  }
// Leaves the enclosing function at the first missing name; slots bound before it stay filled.
#define KAVRION_GL_BIND(name)                                                              \
  gl.name = library().function<decltype(gl.name)>(#name);                                  \
  if (!gl.name) {                                                                          \
    kavrion::log("%s: opengl32.dll lacks %s", "kavrion::video::bindGLCoreFunctions", #name); \
    return false;                                                                          \
  }
  KAVRION_GL_CORE_FUNCTIONS(KAVRION_GL_BIND)
#undef KAVRION_GL_BIND
  bound = true;
  return true;
}

void bindGLExtensionFunctions() {
  // Addresses from wglGetProcAddress may differ between contexts, so unlike the core functions
  // these are fetched again on each call.
  bindExtension(gl.glDrawRangeElementsEXT, "glDrawRangeElementsEXT");
  bindExtension(gl.glCompressedTexImage2DARB, "glCompressedTexImage2DARB");
  bindExtension(gl.glActiveTextureARB, "glActiveTextureARB");
  bindExtension(gl.glMultiTexCoord2fvARB, "glMultiTexCoord2fvARB");
  bindExtension(gl.glBlendEquationEXT, "glBlendEquationEXT");
}

}  // namespace kavrion::video
