#pragma once
// The one WGL rendering context every OpenGL driver draws with: made on the main
// window, current on the main thread from creation to release. It also keeps the
// implementation's extension string, read once per context.
#include <cstdint>

#include "kavrion/video/VideoTypes.h"

namespace kavrion::video {

// Pixel format, context, current: false with getGLContextError's text on failure
// (no text without a window).
bool createGLContext(const Settings& settings);
// False, with the context error set, when the context cannot be made current.
bool makeGLContextCurrent();
// Forgets the extension string; deletes the context and releases the window's
// device context when they exist.
void releaseGLContext();
// (major << 8) | minor of the context's version text; 0 without one.
uint16_t getGLVersion();
// Reads the extension string (logged) and fetches the extension entry points.
void loadGLExtensions();
// The name is in the extension string, followed by a blank or its end; false
// while no string has been read.
bool hasGLExtension(const char* name);
// The last context error, empty when there was none.
const char* getGLContextError();
// The window's device context, for presenting.
void* getGLDeviceContext();

// The parsing behind getGLVersion and hasGLExtension.
uint16_t parseGLVersion(const char* text);
bool findGLExtension(const char* extensions, const char* name);

// Test support: the context functions over stand-ins instead of WGL and GL, so
// that the driver choice runs without a device. Null restores the real ones.
struct GLContextHooks {
  bool (*create)(const Settings& settings);
  void (*release)();
  const char* (*versionText)();
  const char* (*extensionsText)();
};
void setGLContextHooks(const GLContextHooks* hooks);

}  // namespace kavrion::video
