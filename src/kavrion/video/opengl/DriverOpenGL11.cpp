// The OpenGL 1.1 driver: tables, capabilities, clears, viewport, scene,
// transforms, render states, the texture stage and the defaults.
#include "kavrion/video/opengl/DriverOpenGL11.h"

#include <algorithm>

#include "kavrion/video/Video.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLTables.h"
#include "kavrion/video/opengl/TextureOpenGL.h"

namespace kavrion::video {

namespace {

constexpr GLint kMirrorOnce = 0x8743;
// Well above the rasteriser's sub-pixel step, far below anything visible.
constexpr float kTieShiftPixels = 1.0f / 64.0f;

// Splits an 0xAARRGGBB word into floats from 0 to 1 in the R, G, B, A order GL takes. 0xFF8040C0
// gives 128/255 = 0.502, 64/255 = 0.251, 192/255 = 0.753 and an alpha of 1.0.
void colourFloats(uint32_t colour, GLfloat out[4]) {
  out[0] = static_cast<GLfloat>((colour >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((colour >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(colour & 0xFF) / 255.0f;
  out[3] = static_cast<GLfloat>(colour >> 24) / 255.0f;
}

void enableIf(GLenum capability, bool on) {
  if (on) {
    gl.glEnable(capability);
  } else {
    gl.glDisable(capability);
  }
}

// The value starts at 0 because GL leaves it untouched when a query fails, so callers then get 0.
GLint integer(GLenum name) {
  GLint value = 0;
  gl.glGetIntegerv(name, &value);
  return value;
}

}  // namespace

// caps_ points at the record behind capsRecord() and is not owned here; readCaps writes through
// it. The matrices start as identity so that the first world or view matrix set has a valid
// partner to be multiplied with.
DriverOpenGL11::DriverOpenGL11()
    : caps_(&capsRecord()),
      world_(Matrix4::identity()),
      view_(Matrix4::identity()),
      projection_(Matrix4::identity()) {}

// Textures go before the context, since their GL names belong to it. Taking the last entry each
// time leaves removeTexture nothing to move, and the loop ends because each call shortens the
// registry.
DriverOpenGL11::~DriverOpenGL11() {
  while (!textures_.isEmpty()) removeTexture(textures_[textures_.count() - 1].texture);
  releaseGLContext();
}

// Needs a current GL context, because the steps query GL. They are virtual, so a later rung's
// versions run from here. initFormats must come before readCaps, which derives the format
// substitutes from the table it fills.
bool DriverOpenGL11::init(const Settings&) {
  initWrapModes();
  initStageOperations();
  initFormats();
  readCaps();
  return true;
}

// A mode whose extension is absent falls back to one that GL 1.1 has: plain repeat for mirroring,
// GL_CLAMP for the other three. With linear filtering GL_CLAMP mixes the border colour in at the
// edges, which GL_CLAMP_TO_EDGE does not.
void DriverOpenGL11::initWrapModes() {
  GLint* modes = glTables.wrapModes;
  modes[kAddressWrap] = GL_REPEAT;
  bool mirrored = hasGLExtension("GL_ARB_texture_mirrored_repeat") ||
                  hasGLExtension("GL_IBM_texture_mirrored_repeat");
  modes[kAddressMirror] = mirrored ? GL_MIRRORED_REPEAT : GL_REPEAT;
  bool edge = hasGLExtension("GL_EXT_texture_edge_clamp") ||
              hasGLExtension("GL_SGIS_texture_edge_clamp");
  modes[kAddressClamp] = edge ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  bool border = hasGLExtension("GL_ARB_texture_border_clamp") ||
                hasGLExtension("GL_SGIS_texture_border_clamp");
  modes[kAddressBorder] = border ? GL_CLAMP_TO_BORDER : GL_CLAMP;
  bool once = hasGLExtension("GL_EXT_texture_mirror_clamp") ||
              hasGLExtension("GL_ATI_texture_mirror_once");
  modes[kAddressMirrorOnce] = once ? kMirrorOnce : GL_CLAMP;
}

void DriverOpenGL11::initStageOperations() {
  GLint* operations = glTables.stageOperations;
  // Filling the whole table first means an operation with no entry of its own below still has a
  // valid mode and multiplies texture and incoming colour.
  std::fill(operations, operations + kStageOperationCount, GL_MODULATE);
  operations[kStageSelectArgument1] = GL_REPLACE;
  operations[kStageBlendFactorAlpha] = GL_DECAL;
  if (hasGLExtension("EXT_texture_env_add") || hasGLExtension("ARB_texture_env_add")) {
    // The environment modes have no signed, doubled or smooth sum, so the four operations share
    // the plain one.
    for (uint32_t op : {kStageAdd, kStageAddSigned, kStageAddSigned2x, kStageAddSmooth}) {
      operations[op] = GL_ADD;
    }
  }
}

void DriverOpenGL11::initFormats() { fillFormats11(); }

void DriverOpenGL11::readCaps() {
  // Both ends start at 1, so a failed query still leaves a usable maximum point size.
  GLfloat pointSizes[2] = {1.0f, 1.0f};
  gl.glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
  caps_->maxLights = 0;
  caps_->maxPointSize = pointSizes[1];
  caps_->powerOfTwoOnly = hasGLExtension("GL_ARB_texture_non_power_of_two") ? 0 : 1;
  caps_->squareOnly = 0;
  caps_->textureStages = 1;
  caps_->maxTextureWidth = caps_->maxTextureHeight = static_cast<uint32_t>(integer(GL_MAX_TEXTURE_SIZE));
  caps_->texelOffsetX = caps_->texelOffsetY = 0.0f;
  for (int32_t f = 0; f < kPixelFormatCount; ++f) caps_->formatSubstitute[f] = substituteOf(glTables.formats[f]);
}

bool DriverOpenGL11::isReady() { return true; }

// No size is stored: screenHeight asks for it on every call, so the next setViewport already flips
// against the new height.
void DriverOpenGL11::resize(int32_t, int32_t) {}

int32_t DriverOpenGL11::screenHeight() const {
  int32_t width = 0, height = 0;
  getScreenSize(width, height);
  return height;
}

// The last clear values are remembered and sent to GL only when they change. The members' initial
// values equal GL's own initial ones, so a first clear with them is right although nothing is
// sent. A null colour clears to 0, transparent black.
void DriverOpenGL11::clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) {
  GLbitfield bits = 0;
  if (flags & kClearTarget) {
    uint32_t value = colour ? *colour : 0;
    if (value != clearColour_) {
      clearColour_ = value;
      GLfloat c[4];
      colourFloats(value, c);
      gl.glClearColor(c[0], c[1], c[2], c[3]);
    }
    bits |= GL_COLOR_BUFFER_BIT;
  }
  bool depthLocked = false;
  if (flags & kClearDepth) {
    if (depth != clearDepth_) {
      clearDepth_ = depth;
      gl.glClearDepth(depth);
    }
    bits |= GL_DEPTH_BUFFER_BIT;
    depthLocked = getRenderState(kDepthWrite) == 0;
  }
  if (flags & kClearStencil) {
    if (stencil != clearStencil_) {
      clearStencil_ = stencil;
      gl.glClearStencil(static_cast<GLint>(stencil));
    }
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (!bits) return;
  // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its old
  // contents. The mask is opened for this one call and closed again to match the render state.
  if (depthLocked) gl.glDepthMask(GL_TRUE);
  gl.glClear(bits);
  if (depthLocked) gl.glDepthMask(GL_FALSE);
}

void DriverOpenGL11::setViewport(const Rectangle& r) {
  // GL places a viewport by its lower left corner, counted from the bottom of the window. On a
  // screen 600 high, a rectangle from top 100 to bottom 300 starts at 600 - 300 = 300 and is 200
  // high.
  gl.glViewport(r.left, screenHeight() - r.bottom, r.width(), r.height());
  // The shift in the projection depends on the viewport's height alone, so moving or widening the
  // viewport needs no reload.
  if (r.height() == viewportHeight_) return;
  viewportHeight_ = r.height();
  loadProjection();
}

void DriverOpenGL11::loadProjection() {
  Matrix4 shifted = projection_;
  if (viewportHeight_ > 0) {
    // Normalised device coordinates span 2 units over the viewport's height, so a pixel is 2 /
    // height. At 480 rows the shift is 2 / 64 / 480, about 0.000065, which is 1/64 of a pixel.
    // Before the first viewport the height is 0 and the projection is loaded unshifted.
    float shift = 2.0f * kTieShiftPixels / static_cast<float>(viewportHeight_);
    // Adds w times the shift to the clip-space y. The later division by w cancels the factor, so
    // the shift on screen is the same at every depth. Only the local copy changes; projection_
    // stays as it was set, so reloads do not add up.
    for (int row = 0; row < 4; ++row) shifted.m[row * 4 + 1] += shifted.m[row * 4 + 3] * shift;
  }
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadMatrixf(shifted.m);
}

bool DriverOpenGL11::beginScene() {
  // GL calls act on the thread's current context, so it is made current before the scene's calls.
  makeGLContextCurrent();
  return true;
}

bool DriverOpenGL11::endScene() {
  gl.glFlush();
  return SwapBuffers(static_cast<HDC>(getGLDeviceContext())) == TRUE;
}

void DriverOpenGL11::setTransform(TransformKind kind, const Matrix4& matrix) {
  if (kind == kTransformWorld || kind == kTransformView) {
    (kind == kTransformWorld ? world_ : view_) = matrix;
    // GL has a single model-view matrix, so both parts are kept and their product is loaded again
    // whenever either changes.
    Matrix4 modelView = Matrix4::multiply(world_, view_);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(modelView.m);
  } else if (kind == kTransformProjection) {
    // The unshifted matrix is stored, because setViewport needs it again when the height changes.
    projection_ = matrix;
    loadProjection();
  } else if (kind == kTransformTexture0) {
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadMatrixf(matrix.m);
  }
}

void DriverOpenGL11::resetTransform(TransformKind kind) {
  if (kind == kTransformWorld || kind == kTransformView) {
    // Going through setTransform also resets the stored copy; loading identity into GL alone would
    // bring the old matrix back with the next change of its partner.
    setTransform(kind, Matrix4::identity());
  } else if (kind == kTransformProjection) {
    setTransform(kind, Matrix4::identity());
  } else if (kind == kTransformTexture0) {
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
  }
}

void DriverOpenGL11::setRenderState(RenderState state, uint32_t value) {
  bool on = value != 0;
  switch (state) {
    case kDepthTest: enableIf(GL_DEPTH_TEST, on); break;
    case kFillModeState: gl.glPolygonMode(GL_FRONT_AND_BACK, glFillMode(value)); break;
    case kDepthWrite: gl.glDepthMask(on ? GL_TRUE : GL_FALSE); break;
    case kAlphaTest: enableIf(GL_ALPHA_TEST, on); break;
    case kSourceBlend:
    case kDestinationBlend:
      // GL takes both factors in one call, so both are read from the stored states and the value
      // argument is not used. The store must therefore hold the new value before this runs.
      gl.glBlendFunc(glBlendFactor(getRenderState(kSourceBlend)),
                     glBlendFactor(getRenderState(kDestinationBlend)));
      break;
    case kCullModeState:
      enableIf(GL_CULL_FACE, value != kCullNone);
      // glCullFace stays at GL_BACK from the defaults, so the winding to cull is chosen by naming
      // the opposite one as the front: culling clockwise faces makes counter-clockwise the front.
      if (value != kCullNone) gl.glFrontFace(value == kCullClockwise ? GL_CCW : GL_CW);
      break;
    case kDepthCompare: gl.glDepthFunc(glCompareFunction(value)); break;
    case kAlphaReference:
    case kAlphaCompare: {
      // Function and reference also go to GL together, so both come from the stored states. A
      // reference of 128 becomes 128/255 = 0.502, and values above 255 are held at 1.0.
      GLfloat reference = std::min(static_cast<GLfloat>(getRenderState(kAlphaReference)) / 255.0f, 1.0f);
      gl.glAlphaFunc(glCompareFunction(getRenderState(kAlphaCompare)), reference);
      break;
    }
    case kAlphaBlending: enableIf(GL_BLEND, on); break;
    case kFog: enableIf(GL_FOG, on); break;
    case kFogColour: {
      GLfloat c[4];
      colourFloats(value, c);
      gl.glFogfv(GL_FOG_COLOR, c);
      break;
    }
    case kStencilTest: enableIf(GL_STENCIL_TEST, on); break;
    case kLighting: enableIf(GL_LIGHTING, on); break;
    case kAmbientColour: {
      GLfloat c[4];
      colourFloats(value, c);
      gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
      break;
    }
    case kClipPlanes: {
      uint32_t planes = static_cast<uint32_t>(std::max(integer(GL_MAX_CLIP_PLANES), 0));
      // The value is used as a count: 2 enables planes 0 and 1 and disables the rest.
      for (uint32_t i = 0; i < planes; ++i) enableIf(GL_CLIP_PLANE0 + i, i < value);
      break;
    }
    case kPointSize:
      gl.glPointSize(value < 1 ? 1.0f : std::min(static_cast<GLfloat>(value), caps_->maxPointSize));
      break;
    case kColourWriteMask:
      // Bits 0 to 3 stand for red, green, blue and alpha, so a value of 7 writes colour but leaves
      // alpha alone.
      gl.glColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
      break;
    case kScissorTest: enableIf(GL_SCISSOR_TEST, on); break;
    case kAntialiasedLines: enableIf(GL_LINE_SMOOTH, on); break;
    default: break;  // range fog, clipping, the blend operation below 1.4
  }
}

void DriverOpenGL11::setTextureStage(uint32_t stage, const TextureStageState& s) {
  if (stage != 0) return;
  // Texturing can be off when the stage is disabled or just passes the diffuse or current colour
  // through, as the texture then adds nothing to the result.
  bool needed = !(s.colourOperation == kStageDisable ||
                  (s.colourOperation == kStageSelectArgument1 &&
                   (s.colourArgument1 == kArgumentDiffuse || s.colourArgument1 == kArgumentCurrent)));
  if (needed) {
    if (!texturingOn_) gl.glEnable(GL_TEXTURE_2D);
    texturingOn_ = true;
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, glStageOperation(s.colourOperation));
  } else if (texturingOn_) {
    gl.glDisable(GL_TEXTURE_2D);
    texturingOn_ = false;
  }
}

// These calls go straight to GL and leave the stored render states alone. Members that mirror GL
// state must be set along with them, as texturingOn_ is; otherwise setTextureStage would skip an
// enable that is needed.
void DriverOpenGL11::applyBaseDefaults() {
  gl.glLineWidth(1.0f);
  gl.glCullFace(GL_BACK);
  gl.glEnable(GL_CULL_FACE);
  gl.glDisable(GL_POLYGON_STIPPLE);
  gl.glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
  gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  gl.glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
  gl.glDepthRange(0.0, 1.0);
  gl.glDisable(GL_TEXTURE_2D);
  texturingOn_ = false;
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl.glShadeModel(GL_SMOOTH);
  gl.glDisable(GL_LINE_STIPPLE);
  gl.glLineStipple(1, 0xFFFF);
  gl.glDepthMask(GL_TRUE);
  gl.glDisable(GL_ALPHA_TEST);
  // One times the source plus zero times the destination: with blending enabled below, pixels
  // still replace what was there until other factors are set.
  gl.glBlendFunc(GL_ONE, GL_ZERO);
  gl.glFrontFace(GL_CCW);
  gl.glDepthFunc(GL_LEQUAL);
  gl.glAlphaFunc(GL_ALWAYS, 0.0f);
  gl.glDisable(GL_DITHER);
  gl.glEnable(GL_BLEND);
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gl.glDisable(GL_FOG);
  gl.glFogfv(GL_FOG_COLOR, black);
  gl.glDisable(GL_LINE_SMOOTH);
  gl.glDisable(GL_STENCIL_TEST);
  gl.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  gl.glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
  gl.glStencilMask(0xFFFFFFFFu);
  gl.glEnable(GL_LIGHTING);
  gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  gl.glDisable(GL_NORMALIZE);
  GLint planes = integer(GL_MAX_CLIP_PLANES);
  for (GLint i = 0; i < planes; ++i) gl.glDisable(GL_CLIP_PLANE0 + static_cast<GLenum>(i));
  gl.glPointSize(1.0f);
  gl.glDisable(GL_POINT_SMOOTH);
}

void DriverOpenGL11::applyDefaultStates() { applyBaseDefaults(); }

// Only textures have a registry here. Buffers are read from their memory copies at draw time, so
// adding one just rejects null, removing does nothing, and the has functions say true for any
// non-null pointer.
bool DriverOpenGL11::addDepthSurface(DepthSurface* surface) { return surface != nullptr; }
bool DriverOpenGL11::addIndexBuffer(IndexBuffer* buffer) { return buffer != nullptr; }
bool DriverOpenGL11::addVertexBuffer(VertexBuffer* buffer) { return buffer != nullptr; }
void DriverOpenGL11::removeDepthSurface(DepthSurface*) {}
void DriverOpenGL11::removeIndexBuffer(IndexBuffer*) {}
void DriverOpenGL11::removeVertexBuffer(VertexBuffer*) {}
bool DriverOpenGL11::hasDepthSurface(DepthSurface* surface) { return surface != nullptr; }
bool DriverOpenGL11::hasIndexBuffer(IndexBuffer* buffer) { return buffer != nullptr; }
bool DriverOpenGL11::hasVertexBuffer(VertexBuffer* buffer) { return buffer != nullptr; }
void DriverOpenGL11::listDepthSurfaces(std::vector<DepthSurface*>&) {}
void DriverOpenGL11::listIndexBuffers(std::vector<IndexBuffer*>&) {}
void DriverOpenGL11::listVertexBuffers(std::vector<VertexBuffer*>&) {}
// Only the pointer is kept, with no reference taken, so the buffer must stay alive while it is set
// and drawn from.
void DriverOpenGL11::setIndexBuffer(IndexBuffer* buffer) { indexBuffer_ = buffer; }
void DriverOpenGL11::setVertexBuffer(VertexBuffer* buffer) { vertexBuffer_ = buffer; }
void DriverOpenGL11::setRenderTarget(RenderTarget*, DepthSurface*) {}
void DriverOpenGL11::getCurrentDisplayMode(DisplayMode&) {}
uint32_t DriverOpenGL11::getDisplayModeCount() { return 0; }
void DriverOpenGL11::getDisplayMode(uint32_t, DisplayMode&) {}
void DriverOpenGL11::setLight(uint32_t, const Light*) {}
const char* DriverOpenGL11::getLastError() { return lastError_; }

}  // namespace kavrion::video
