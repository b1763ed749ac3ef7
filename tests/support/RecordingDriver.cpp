// The recording driver: one text line per interface call.
#include "support/RecordingDriver.h"

#include <cstdarg>
#include <cstdio>

#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"

namespace kavrion::video::test {

namespace {
// Pointers are logged as "object" or "null" instead of as addresses, so a test can compare whole
// lines that stay the same from run to run.
const char* nameOf(const void* p) { return p ? "object" : "null"; }
}  // namespace

// The temporary Setup carries the header's defaults, so the work of construction stays in the
// other constructor.
RecordingDriver::RecordingDriver() : RecordingDriver(Setup()) {}

// The error pointer starts as constructError, so getLastError can report a problem before init has
// been called.
RecordingDriver::RecordingDriver(const Setup& setup)
    : setup_(setup), lastError_(setup.constructError) {
  // The capabilities are written here and not in init, so code that reads the record between
  // construction and init already sees the values of the setup.
  Caps& caps = capsRecord();
  caps.textureStages = setup.textureStages;
  caps.maxLights = setup.maxLights;
  caps.vertexShaderVersion = setup.vertexShaderVersion;
  caps.pixelShaderVersion = setup.pixelShaderVersion;
}

void RecordingDriver::log(const char* format, ...) {
  // vsnprintf cuts a longer line to 255 characters plus the terminator, so an overlong name
  // shortens the logged line and does not overrun the buffer.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  lines_.emplace_back(line);
}

std::vector<std::string> RecordingDriver::take() {
  std::vector<std::string> out;
  // The swap hands over the lines in call order and leaves lines_ empty, so the next take starts
  // with the call that follows this one.
  out.swap(lines_);
  return out;
}

std::vector<std::string> RecordingDriver::matching(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : lines_) {
    // A line shorter than the prefix does not match, and an empty prefix matches every line. The
    // prefix "setTexture" also picks up "setTextureStage" lines; "setTexture " with its trailing
    // space keeps them apart.
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

bool RecordingDriver::init(const Settings&) {
  // Logged before the result is decided, so a failing init leaves its line too.
  log("init");
  // A failure replaces the construction error, even with null when initError was not set; a
  // successful init leaves the earlier error in place.
  if (!setup_.initResult) lastError_ = setup_.initError;
  return setup_.initResult;
}

// Answers from the setup without logging, so however often the caller polls, the expected lines do
// not change.
bool RecordingDriver::isReady() { return setup_.ready; }
void RecordingDriver::resize(int32_t w, int32_t h) { log("resize %d %d", w, h); }

void RecordingDriver::clear(uint32_t flags, const uint32_t* colour, float depth, uint32_t stencil) {
  // A null colour prints as zero, the same as a pointer to the value 0. Flags 3, no colour, depth
  // 1.0 and stencil 0 give "clear 3 00000000 1 0", since %g drops the trailing zeros.
  log("clear %u %08X %g %u", flags, colour ? *colour : 0u, depth, stencil);
}

void RecordingDriver::setViewport(const Rectangle& r) {
  log("setViewport %d %d %d %d", r.left, r.top, r.right, r.bottom);
}

bool RecordingDriver::beginScene() {
  log("beginScene");
  return true;
}

bool RecordingDriver::endScene() {
  log("endScene");
  return true;
}

void RecordingDriver::setTransform(TransformKind kind, const Matrix4& m) {
  // The matrix elements are left out; just the identity case is marked. Kind 2 gives "setTransform
  // 2 identity" for an identity matrix and "setTransform 2" for another one.
  log("setTransform %u%s", kind, Matrix4::isIdentity(m) ? " identity" : "");
}

void RecordingDriver::resetTransform(TransformKind kind) { log("resetTransform %u", kind); }

void RecordingDriver::setRenderState(RenderState state, uint32_t value) {
  log("setRenderState %u %u", state, value);
}

void RecordingDriver::setTextureStage(uint32_t stage, const TextureStageState& s) {
  // The two zero-numbered arguments come last, after the colour and alpha groups, so an expected
  // line must list them in this order and not by argument number.
  log("setTextureStage %u %u %u %u %u %u %u %u %u", stage, s.colourOperation, s.colourArgument1,
      s.colourArgument2, s.alphaOperation, s.alphaArgument1, s.alphaArgument2, s.colourArgument0,
      s.alphaArgument0);
}

void RecordingDriver::applyDefaultStates() { log("applyDefaultStates"); }

bool RecordingDriver::addDepthSurface(DepthSurface* s) {
  log("addDepthSurface %s", nameOf(s));
  // Accepts any non-null resource and keeps no pointer to it, so the caller's ownership is
  // unaffected; null is logged and refused. The other add calls do the same.
  return s != nullptr;
}

bool RecordingDriver::addTexture(Texture* t) {
  log("addTexture %s", nameOf(t));
  return t != nullptr;
}

bool RecordingDriver::addIndexBuffer(IndexBuffer* b) {
  log("addIndexBuffer %s", nameOf(b));
  return b != nullptr;
}

bool RecordingDriver::addVertexBuffer(VertexBuffer* b) {
  log("addVertexBuffer %s", nameOf(b));
  return b != nullptr;
}

// Removal just leaves a line; a resource that was not added before is treated no differently.
void RecordingDriver::removeDepthSurface(DepthSurface* s) { log("removeDepthSurface %s", nameOf(s)); }
void RecordingDriver::removeTexture(Texture* t) { log("removeTexture %s", nameOf(t)); }
void RecordingDriver::removeIndexBuffer(IndexBuffer* b) { log("removeIndexBuffer %s", nameOf(b)); }
void RecordingDriver::removeVertexBuffer(VertexBuffer* b) { log("removeVertexBuffer %s", nameOf(b)); }

bool RecordingDriver::hasDepthSurface(DepthSurface* s) {
  log("hasDepthSurface %s", nameOf(s));
  // False even for a surface that was added, because additions are not remembered. The other has
  // calls answer likewise.
  return false;
}

bool RecordingDriver::hasTexture(Texture* t) {
  log("hasTexture %s", nameOf(t));
  return false;
}

bool RecordingDriver::hasIndexBuffer(IndexBuffer* b) {
  log("hasIndexBuffer %s", nameOf(b));
  return false;
}

bool RecordingDriver::hasVertexBuffer(VertexBuffer* b) {
  log("hasVertexBuffer %s", nameOf(b));
  return false;
}

// The caller's vector is left as it was passed, neither filled nor cleared; this holds for all
// four list calls.
void RecordingDriver::listDepthSurfaces(std::vector<DepthSurface*>&) { log("listDepthSurfaces"); }
void RecordingDriver::listTextures(std::vector<Texture*>&) { log("listTextures"); }
void RecordingDriver::listIndexBuffers(std::vector<IndexBuffer*>&) { log("listIndexBuffers"); }
void RecordingDriver::listVertexBuffers(std::vector<VertexBuffer*>&) { log("listVertexBuffers"); }

void RecordingDriver::setTexture(uint32_t stage, Texture* t) {
  // Unlike the other resource calls, this one logs the texture's name, so a test can tell which
  // texture was bound to which stage.
  log("setTexture %u %s", stage, t ? t->getName() : "null");
}

void RecordingDriver::setIndexBuffer(IndexBuffer* b) { log("setIndexBuffer %s", nameOf(b)); }
void RecordingDriver::setVertexBuffer(VertexBuffer* b) { log("setVertexBuffer %s", nameOf(b)); }

void RecordingDriver::setRenderTarget(RenderTarget* t, DepthSurface* d) {
  log("setRenderTarget %s %s", nameOf(t), nameOf(d));
}

void RecordingDriver::drawPrimitives(PrimitiveType type, uint32_t start, uint32_t count) {
  log("drawPrimitives %u %u %u", type, start, count);
}

void RecordingDriver::drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex,
                                            uint32_t vertexCount, uint32_t startIndex,
                                            uint32_t count) {
  log("drawIndexedPrimitives %u %u %u %u %u", type, minIndex, vertexCount, startIndex, count);
}

void RecordingDriver::drawUserPrimitives(uint32_t flags, PrimitiveType type, uint32_t count,
                                         const void*, uint32_t stride) {
  // The vertex data is neither read nor logged; the stride is the last number on the line.
  log("drawUserPrimitives %u %u %u %u", flags, type, count, stride);
}

// The mode is not written, so the caller keeps whatever it held before.
void RecordingDriver::getCurrentDisplayMode(DisplayMode&) { log("getCurrentDisplayMode"); }

uint32_t RecordingDriver::getDisplayModeCount() {
  log("getDisplayModeCount");
  // With a count of zero, a loop over the display modes makes no getDisplayMode call.
  return 0;
}

void RecordingDriver::getDisplayMode(uint32_t index, DisplayMode&) { log("getDisplayMode %u", index); }

void RecordingDriver::setLight(uint32_t index, const Light* light) {
  log("setLight %u %s", index, nameOf(light));
}

const char* RecordingDriver::getLastError() { return lastError_; }

}  // namespace kavrion::video::test
