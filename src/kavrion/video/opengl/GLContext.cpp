// WGL context creation and the version and extension queries.
#include "kavrion/video/opengl/GLContext.h"

#include <cstring>
#include <string>

#include "kavrion/core/Log.h"
#include "kavrion/video/WindowAccess.h"
#include "kavrion/video/opengl/GLFunctions.h"

namespace kavrion::video {

namespace {

// Holds the single WGL context with its window, device context, last error text and extension
// string, all in g. createGLContext makes the context and makes it current; loadGLExtensions has
// to follow, since hasGLExtension answers false until a string has been read. releaseGLContext
// undoes both. Installed hooks take the place of WGL and GL in these steps.
struct ContextState {
  HWND window = nullptr;
  HDC deviceContext = nullptr;
  HGLRC renderingContext = nullptr;
  std::string message;
  std::string extensions;
  bool extensionsKnown = false;
  const GLContextHooks* hooks = nullptr;
};

ContextState g;

bool fail(const char* text) {
  g.message = text;
  return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at text (advanced past it), kept to its low byte.
uint8_t readNumber(const char*& text) {
  uint32_t value = 0;
  // The mask keeps a long run of digits from overflowing and does not alter the low byte: 260
  // comes out as 4.
  for (; isDigit(*text); ++text) value = (value * 10 + static_cast<uint32_t>(*text - '0')) & 0xFFFF;
  return static_cast<uint8_t>(value & 0xFF);
}

bool createRealContext(const Settings& settings) {
  if (!settings.window) return false;
  g.window = static_cast<HWND>(windowNativeHandle(settings.window));
  g.deviceContext = GetDC(g.window);
  // Has to come before wglCreateContext, which is called through the gl table this fills.
  if (!bindGLCoreFunctions()) return fail("Sorry, Can't create GL rendering context.");
  PIXELFORMATDESCRIPTOR format;
  std::memset(&format, 0, sizeof format);
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = static_cast<BYTE>(settings.colourBits & 0xFF);
  format.cDepthBits = static_cast<BYTE>(settings.depthBits & 0xFF);
  format.cStencilBits = settings.stencil ? 1 : 0;
  format.iLayerType = PFD_MAIN_PLANE;
  int chosen = g.deviceContext ? ChoosePixelFormat(g.deviceContext, &format) : 0;
  // On this and the later failures g keeps the device context, so releaseGLContext is still needed
  // to give it back.
  if (chosen == 0) {
    return fail("Sorry, Can't create GL driver context. No suitable pixel format for render window.");
  }
  // Windows lets a window's pixel format be set only once, so a second, different choice for the
  // same window fails here.
  if (!SetPixelFormat(g.deviceContext, chosen, &format)) {
    return fail("Sorry, Can't create GL driver context. Can't set pixel format to window.");
  }
  g.renderingContext = gl.wglCreateContext(g.deviceContext);
  if (!g.renderingContext) return fail("Sorry, Can't create GL rendering context.");
  return makeGLContextCurrent();
}

}  // namespace

void setGLContextHooks(const GLContextHooks* hooks) { g.hooks = hooks; }

bool createGLContext(const Settings& settings) {
  g.message.clear();
  if (g.hooks) return g.hooks->create(settings);
  return createRealContext(settings);
}

bool makeGLContextCurrent() {
  if (g.hooks) return true;
  // The slot is null until the core functions are bound; a call before that ends in the error
  // below.
  if (gl.wglMakeCurrent && gl.wglMakeCurrent(g.deviceContext, g.renderingContext)) return true;
  return fail("Sorry, Can't set GL rendering context to window.");
}

void releaseGLContext() {
  g.extensions.clear();
  g.extensionsKnown = false;
  if (g.hooks) {
    g.hooks->release();
    return;
  }
  if (g.renderingContext) {
    // The context is detached before it is deleted, and the device context it was made on is
    // released last. Clearing the handles lets a second release pass without effect.
    gl.wglMakeCurrent(g.deviceContext, nullptr);
    gl.wglDeleteContext(g.renderingContext);
    g.renderingContext = nullptr;
  }
  if (g.deviceContext) {
    ReleaseDC(g.window, g.deviceContext);
    g.deviceContext = nullptr;
  }
  g.window = nullptr;
}

uint16_t parseGLVersion(const char* text) {
  if (!text) return 0;
  // "1.4.0" gives major 1, skips the point and gives minor 4, so the result is 0x0104. Text that
  // does not start with a digit gets major 0, and its first number becomes the minor.
  uint8_t major = readNumber(text);
  while (*text && !isDigit(*text)) ++text;
  uint8_t minor = readNumber(text);
  return static_cast<uint16_t>(major << 8 | minor);
}

uint16_t getGLVersion() {
  if (g.hooks) return parseGLVersion(g.hooks->versionText());
  if (!g.renderingContext) return 0;
  return parseGLVersion(reinterpret_cast<const char*>(gl.glGetString(GL_VERSION)));
}

void loadGLExtensions() {
  const char* text = nullptr;
  if (g.hooks) {
    text = g.hooks->extensionsText();
  } else if (g.renderingContext) {
    text = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
  }
  g.extensionsKnown = text != nullptr;
  g.extensions = text ? text : "";
  if (text) {
    kavrion::log("%s: video card support OpenGL extensions: %s", "kavrion::video::loadGLExtensions",
                 text);
  }
  // wglGetProcAddress needs a current context, so under hooks the extension slots stay as they
  // were.
  if (!g.hooks && g.renderingContext) bindGLExtensionFunctions();
}

bool findGLExtension(const char* extensions, const char* name) {
  if (!extensions || !name || !*name) return false;
  size_t length = std::strlen(name);
  // A hit inside a longer name is passed over and the search goes on: GL_EXT_texture in
  // "GL_EXT_texture3D GL_EXT_texture" is rejected at the 3 and accepted at the end of the string.
  for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
    char after = at[length];
    if (after == ' ' || after == '\0') return true;
  }
  return false;
}

bool hasGLExtension(const char* name) {
  return g.extensionsKnown && findGLExtension(g.extensions.c_str(), name);
}

const char* getGLContextError() { return g.message.c_str(); }

void* getGLDeviceContext() { return g.deviceContext; }

}  // namespace kavrion::video
