#pragma once
// The OpenGL and WGL functions the OpenGL drivers call, bound at run time from
// opengl32.dll (the core ones) and through wglGetProcAddress (the extension entry
// points, which stay null when the implementation lacks them). Every call goes
// through this one table, so tests can put a recording function in a slot.
#include <windows.h>  // WINGDIAPI, APIENTRY and the WGL handle types
#include <GL/gl.h>
#include <GL/glext.h>

namespace kavrion::video {

#define KAVRION_GL_CORE_FUNCTIONS(X)                                                         \
  X(glAlphaFunc) X(glBegin) X(glBindTexture) X(glBlendFunc) X(glClear) X(glClearColor)     \
  X(glClearDepth) X(glClearStencil) X(glColor4ubv) X(glColorMask) X(glCullFace)            \
  X(glDeleteTextures) X(glDepthFunc) X(glDepthMask) X(glDepthRange) X(glDisable)           \
  X(glDisableClientState) X(glDrawArrays) X(glEnable) X(glEnableClientState) X(glEnd)      \
  X(glFinish) X(glFlush) X(glFogfv) X(glFrontFace) X(glGenTextures) X(glGetError)          \
  X(glGetFloatv) X(glGetIntegerv) X(glGetString) X(glGetTexEnviv) X(glGetTexImage)         \
  X(glGetTexLevelParameteriv) X(glGetTexParameteriv) X(glHint) X(glIsEnabled)              \
  X(glLightModelfv) X(glLightModeli) X(glLineStipple) X(glLineWidth) X(glLoadIdentity)     \
  X(glLoadMatrixf) X(glMatrixMode) X(glNormal3fv) X(glNormalPointer) X(glPixelStorei)      \
  X(glPointSize) X(glPolygonMode) X(glReadBuffer) X(glReadPixels) X(glShadeModel)          \
  X(glStencilFunc) X(glStencilMask) X(glStencilOp) X(glTexCoord2fv) X(glTexCoordPointer)   \
  X(glTexEnvf) X(glTexEnvi) X(glTexImage2D) X(glTexParameteri) X(glVertex3fv)              \
  X(glVertexPointer) X(glViewport)                                                         \
  X(wglCreateContext) X(wglDeleteContext) X(wglGetProcAddress) X(wglMakeCurrent)

#define KAVRION_GL_POINTER(name) decltype(&::name) name = nullptr;

struct GLFunctions {
  KAVRION_GL_CORE_FUNCTIONS(KAVRION_GL_POINTER)
  // The five extension entry points.
  PFNGLDRAWRANGEELEMENTSEXTPROC glDrawRangeElementsEXT = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
  PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
  PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
  PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT = nullptr;
};

#undef KAVRION_GL_POINTER

extern GLFunctions gl;

// Loads opengl32.dll once and binds every core function; false when the library
// or one of them is missing.
bool bindGLCoreFunctions();
// Fetches the extension entry points for the current context (wglGetProcAddress
// first, the library's exports second); the ones not found become null.
void bindGLExtensionFunctions();

}  // namespace kavrion::video
